#pragma once
// The controller-type dialog: the installed controller types and the
// description of the one selected. After OK the caller reads the type index.

#include <string>
#include <vector>

#include "platform/ui/ResourceDialog.h"
#include "project/model/ControllerTypeList.h"

class QListWidget;
class QPlainTextEdit;

namespace tarvos32::ui {

class CControllerTypeDlg : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  CControllerTypeDlg(project::model::CSteuerungsDefinition& catalogue, std::string programDir,
                     std::string prefix, int conversionKind, QWidget* parent);
  // Catalogue index of the selected type (-1 none).
  int TypeIndex() const { return x_typeIndex; }
  QString Description() const;

 private:
  void OnSelectionChanged(int row);

  std::string x_programDir;
  std::string x_prefix;
  std::vector<project::model::ControllerTypeEntry> x_types;
  int x_typeIndex = -1;
  QPlainTextEdit* x_description = nullptr;
};

}  // namespace tarvos32::ui
