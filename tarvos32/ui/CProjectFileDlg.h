#pragma once
// The file dialog of the project commands: its title and its list of file
// kinds come from the language library ("description|pattern|..." pairs).

#include <QFileDialog>
#include <QStringList>

#include <string>

namespace tarvos32::ui {

class CProjectFileDlg : public QFileDialog {
  Q_OBJECT
 public:
  // filter: "description|patterns|..." as the language texts hold it; empty
  // takes the library's project-file filter.
  CProjectFileDlg(bool open, const QString& defaultExtension, const QString& fileName, const QString& filter,
                  QWidget* parent);
  std::string GetPathName() const;

  // The pairs as file-dialog filters; patterns match either letter case.
  static QStringList FilterList(const QString& filter);
};

}  // namespace tarvos32::ui
