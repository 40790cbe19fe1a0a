#pragma once
// The about box "Info": program name, version of the build (" beta" when
// the build number is not 0), rights notice, picture and two lines on what
// the program does, closed by "Schließen" or Escape.

#include <QDialog>

class QLabel;

namespace viewer::ui {

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* parent = nullptr);
  QString VersionText() const;

 private:
  QLabel* version_ = nullptr;
};

}  // namespace viewer::ui
