#pragma once
// The controller dialogs of tarvos32 for the project model: the type dialog
// and the settings dialog, run modally over the main frame.

#include "project/model/ControllerSetup.h"

namespace shell::ui {

class CMainApp;

class ControllerDialogsUi : public shell::model::ControllerDialogs {
 public:
  // konfig: the configuration the dialogs work on (null: the open project's).
  explicit ControllerDialogsUi(CMainApp& app, shell::model::CProjKonfig* konfig = nullptr)
      : x_app(app), x_konfig(konfig) {}
  int ConversionKind() const override;
  bool ChooseControllerType(int& typeIndex) override;
  bool RunControllerSettings(shell::model::SteuerungDlgMode mode, int typeIndex, const std::string& typeName,
                             shell::model::SteuerungsDaten& record,
                             shell::model::SteuerungDlgResult& result) override;

 private:
  CMainApp& x_app;
  shell::model::CProjKonfig* x_konfig;
};

}  // namespace shell::ui
