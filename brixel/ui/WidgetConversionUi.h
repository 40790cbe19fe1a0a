#pragma once
// The conversion's user interface with message boxes, the wait cursor, the
// desktop's text viewer and the version dialog.

#include <QWidget>
#include <string>

#include "brixel/core/CConversionCommand.h"

namespace brixel::ui {

class WidgetConversionUi : public ConversionCommandUi {
 public:
  // unseen: the program runs hidden (its boxes take their defaults unseen).
  WidgetConversionUi(QWidget* parent, std::string programFolder, std::string languagePrefix,
                     bool unseen = false);
  int show(const project::model::Message& message) override;
  std::string text(int id) override;
  void SetWaitCursor(bool shown) override;
  int ChooseVersion(const std::vector<std::string>& versions, const std::string& mainVersion) override;
  bool Unseen() const override { return x_unseen; }

 private:
  QWidget* x_parent;
  std::string x_programFolder;
  std::string x_languagePrefix;
  bool x_unseen;
};

}  // namespace brixel::ui
