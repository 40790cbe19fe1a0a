#pragma once
// The new-project steps of the application: closing the open project, the
// new-project dialog over the main frame, setting and opening the project.

#include <memory>

#include "project/model/NewProject.h"
#include "tarvos32/ui/ControllerDialogsUi.h"

namespace shell::ui {

class CMainApp;

class NewProjectUi : public shell::model::NewProjectHost {
 public:
  explicit NewProjectUi(CMainApp& app) : x_app(app) {}
  bool CloseOpenProject() override;
  bool RunNewProjectDialog(shell::model::NewProjectPaths& paths) override;
  int SetProjectFile(const std::string& path) override;
  void OpenProject() override;
  shell::model::ControllerDialogs* DialogsFor(shell::model::CProjKonfig& konfig) override;

 private:
  CMainApp& x_app;
  std::unique_ptr<ControllerDialogsUi> x_dialogs;
};

}  // namespace shell::ui
