#pragma once
// The new-project steps of the application: closing the open project, the
// new-project dialog over the main frame, setting and opening the project.

#include <memory>

#include "project/model/NewProject.h"
#include "tarvos32/ui/ControllerDialogsUi.h"

namespace tarvos32::ui {

class CMainApp;

class NewProjectUi : public project::model::NewProjectHost {
 public:
  explicit NewProjectUi(CMainApp& app) : x_app(app) {}
  bool CloseOpenProject() override;
  bool RunNewProjectDialog(project::model::NewProjectPaths& paths) override;
  int SetProjectFile(const std::string& path) override;
  void OpenProject() override;
  project::model::ControllerDialogs* DialogsFor(project::model::CProjKonfig& konfig) override;

 private:
  CMainApp& x_app;
  std::unique_ptr<ControllerDialogsUi> x_dialogs;
};

}  // namespace tarvos32::ui
