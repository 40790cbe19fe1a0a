#pragma once
// Page 5519 of the NC properties: archiving in the controller (6555), the
// NC sources with it (6556, only while archiving is on) and the memory
// report (6559). Everything is disabled when a program file is missing or
// the controller has no archive memory.

#include "nc/core/NcKommHost.h"
#include "platform/ui/ResourceDialog.h"

class QCheckBox;
class QPlainTextEdit;

namespace nc::ui {

class CNcEigenschaftArchivDlg : public platform::ui::ResourceDialog {
 public:
  CNcEigenschaftArchivDlg(const NcProperties& values, QWidget* parent = nullptr);
  // The switches as the page shows them.
  void TakeValues(NcProperties& values) const;
  bool Modified() const { return x_modified; }

 private:
  void OnArchiveActive();

  QCheckBox* x_active = nullptr;
  QCheckBox* x_source = nullptr;
  QPlainTextEdit* x_report = nullptr;
  bool x_modified = false;
};

}  // namespace nc::ui
