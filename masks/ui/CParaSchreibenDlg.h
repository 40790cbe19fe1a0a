#pragma once
// The parameter write dialog (7001) on DawWriter: the [DAW] variables with
// their current values, a new value written by button 7010, and all of them
// set to 0.0 when the dialog closes (OK or Cancel); the help page says so.

#include <memory>

#include "masks/core/DawWriter.h"
#include "platform/ui/ResourceDialog.h"

namespace masks::ui {

class CWarteDlg;

class CParaSchreibenDlg : public platform::ui::ResourceDialog, public masks::diag::DiagMonitorHost {
  Q_OBJECT
 public:
  CParaSchreibenDlg(ctrllink::CReceiverProtoWnd& link, masks::diag::DiagContext context,
                    QWidget* parent = nullptr);
  ~CParaSchreibenDlg() override;
  // Runs the dialog; returns at once (8225 shown) without [DAW] entries.
  int run();

  void accept() override { finish(); }
  void reject() override { finish(); }

  void ValuesChanged() override;
  void StateChanged() override {}
  void RunWait(int textId) override;
  void CloseWait() override;

 private:
  void showSelected();
  void finish();

  masks::diag::DawWriter x_writer;
  CWarteDlg* x_wait = nullptr;
};

}  // namespace masks::ui
