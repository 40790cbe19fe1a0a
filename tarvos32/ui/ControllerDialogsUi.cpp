/*
 * Runs the controller type and settings dialogs modally over the main frame and hands their
 * results back through reference parameters. Both calls return false when a needed object is
 * absent or the dialog is not accepted, and the output parameters are then left as they were. The
 * conversion kind is read from the application at each call, so a change there reaches the next
 * dialog.
 */
#include "tarvos32/ui/ControllerDialogsUi.h"

#include "platform/ui/MessageBox.h"
#include "tarvos32/ui/CControllerTypeDlg.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CMainFrame.h"
#include "tarvos32/ui/CSteuerungDlg.h"

namespace tarvos32::ui {

int ControllerDialogsUi::ConversionKind() const { return x_app.GetConversionKind(); }

bool ControllerDialogsUi::ChooseControllerType(int& typeIndex) {
  if (!x_app.GetCatalogue()) return false;
  CControllerTypeDlg dialog(*x_app.GetCatalogue(), x_app.GetProgramDir(), x_app.GetSprache(),
                            ConversionKind(), x_app.GetMainFrame());
  if (platform::ui::execModal(dialog) != QDialog::Accepted) return false;
  typeIndex = dialog.TypeIndex();
  return true;
}

bool ControllerDialogsUi::RunControllerSettings(project::model::SteuerungDlgMode mode, int typeIndex,
                                                const std::string& typeName,
                                                project::model::SteuerungsDaten& record,
                                                project::model::SteuerungDlgResult& result) {
  // A configuration given at construction wins; otherwise the open project's is looked up now, so
  // it may change between calls.
  project::model::CProjKonfig* konfig = x_konfig ? x_konfig : x_app.GetProjKonfig();
  if (!konfig) return false;
  CSteuerungDlg dialog(*konfig, x_app.GetCatalogue(), ConversionKind(), mode, typeIndex, typeName, record,
                       x_app.GetMainFrame());
  // A dialog whose set-up reports a nonzero code is never shown; the caller sees the same false as
  // for a cancel.
  if (dialog.InitResult() != 0) return false;
  if (platform::ui::execModal(dialog) != QDialog::Accepted) return false;
  result = dialog.Result();
  return true;
}

}  // namespace tarvos32::ui
