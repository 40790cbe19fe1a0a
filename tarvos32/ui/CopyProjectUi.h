#pragma once
// The program's part in copying the open project: the new-project dialog
// with the copy's caption, the status text and wait cursor while it runs,
// the pause between controllers, and opening the copy afterwards.

#include <QString>

#include "project/model/ProjectCopy.h"

namespace tarvos32::ui {

class CMainApp;

class CopyProjectUi : public project::model::CopyProjectHost {
 public:
  explicit CopyProjectUi(CMainApp& app) : x_app(app) {}
  bool RunNewProjectDialog(project::model::NewProjectPaths& paths, const std::string& version) override;
  void SetBusy(bool busy) override;
  void Pause(int milliseconds) override;
  // The project closes and the copy opens once the command has ended.
  void OpenCopy(const std::string& projectFile) override;

 private:
  CMainApp& x_app;
  QString x_status;
};

}  // namespace tarvos32::ui
