#pragma once
// The NC properties sheet: the archive page (5519) and the help page (5520)
// as tabs, OK and Cancel, no Apply. The caller fills the values before and
// reads them after an OK.

#include <QDialog>
#include <QString>

#include "nc/core/NcKommHost.h"

namespace platform::ui {
class ResourceDialog;
}

namespace nc::ui {

class CNcEigenschaftArchivDlg;

class CNcEigenschaftDlg : public QDialog {
 public:
  CNcEigenschaftDlg(const QString& caption, const NcProperties& values, QWidget* parent = nullptr);
  // Runs the sheet; true on OK with values taken back.
  bool Run(NcProperties& values);
  CNcEigenschaftArchivDlg* ArchivePage() const { return x_archive; }
  platform::ui::ResourceDialog* HelpPage() const { return x_help; }

 private:
  CNcEigenschaftArchivDlg* x_archive = nullptr;
  platform::ui::ResourceDialog* x_help = nullptr;
};

}  // namespace nc::ui
