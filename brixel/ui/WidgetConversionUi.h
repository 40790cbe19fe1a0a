#pragma once
// The conversion's user interface with message boxes, the wait cursor, the
// desktop's text viewer and the version dialog.

#include <QWidget>
#include <string>

#include "brixel/core/CConversionCommand.h"

namespace brixel::ui {

class WidgetConversionUi : public ConversionCommandUi {
 public:
  WidgetConversionUi(QWidget* parent, std::string programFolder, std::string languagePrefix);
  int show(const shell::model::Message& message) override;
  std::string text(int id) override;
  void SetWaitCursor(bool shown) override;
  int ChooseVersion(const std::vector<std::string>& versions, const std::string& mainVersion) override;

 private:
  QWidget* x_parent;
  std::string x_programFolder;
  std::string x_languagePrefix;
};

}  // namespace brixel::ui
