#pragma once
// The controller dialogs of tarvos32 for the project model: the type dialog
// and the settings dialog, run modally over the main frame.

#include "project/model/ControllerSetup.h"

namespace tarvos32::ui {

class CMainApp;

class ControllerDialogsUi : public project::model::ControllerDialogs {
 public:
  // konfig: the configuration the dialogs work on (null: the open project's).
  explicit ControllerDialogsUi(CMainApp& app, project::model::CProjKonfig* konfig = nullptr)
      : x_app(app), x_konfig(konfig) {}
  int ConversionKind() const override;
  bool ChooseControllerType(int& typeIndex) override;
  bool RunControllerSettings(project::model::SteuerungDlgMode mode, int typeIndex,
                             const std::string& typeName, project::model::SteuerungsDaten& record,
                             project::model::SteuerungDlgResult& result) override;

 private:
  CMainApp& x_app;
  project::model::CProjKonfig* x_konfig;
};

}  // namespace tarvos32::ui
