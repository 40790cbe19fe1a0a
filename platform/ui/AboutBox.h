#pragma once
// The about box of a companion program (dialog 17002 of its language
// library): the program file's modification date as "dd-mm-yyyy" (17004),
// the rights line (17006), the version of the build (17007) and the product
// name (17008).

#include <QString>
#include <string>

class QWidget;

namespace platform::ui {

struct AboutTexts {
  std::string programFile;  // its modification date is shown
  QString rights;
  QString version;
  QString product;
};

// "dd-mm-yyyy" of the file's last modification; empty when unreadable.
QString ModificationDateText(const std::string& path);
void ShowAboutBox(const AboutTexts& texts, QWidget* parent = nullptr);

}  // namespace platform::ui
