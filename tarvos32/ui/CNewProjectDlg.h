#pragma once
// The new-project dialog: project name and parent folder (with a folder tree
// to browse), the version shown for information. OK checks both, asks, and
// creates the project folder; only then does the dialog end with OK.

#include <QString>

#include <string>

#include "platform/ui/ResourceDialog.h"
#include "project/model/NewProjectForm.h"

namespace tarvos32::ui {

class CNewProjectDlg : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  CNewProjectDlg(QWidget* parent, const QString& caption);

  // Before running: the version text and a proposed name.
  void SetVersion(const QString& version);
  void SetProjectName(const QString& name);
  // After OK.
  const project::model::NewProjectPaths& Paths() const { return x_paths; }

  void accept() override;

 private:
  void TakeFields();
  void OnBrowse();

  project::model::NewProjectPaths x_paths;
};

}  // namespace tarvos32::ui
