#pragma once
// The small dialogs of the process diagnostics: the window choice (7015),
// the wait box (7011) that the user cannot close, and the value entry box
// (7042) placed at a value of the parameter window.

#include <QPoint>

#include "platform/ui/ResourceDialog.h"

namespace masks::ui {

class CDgFensterDlg : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  explicit CDgFensterDlg(QWidget* parent = nullptr);
  // Bit 0 parameters, bit 1 I/O flags.
  int choice() const;
};

class CWarteDlg : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  CWarteDlg(int textId, QWidget* parent = nullptr);
  void accept() override {}
  void reject() override {}
  // Ends the box (the owner's WM_DG_WAIT_CLOSE).
  void finish() { QDialog::accept(); }
};

class CWertEingabeDlg : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  // Right edge at `rightTop.x()`, vertically centred on the line that starts
  // at `rightTop.y()` with `lineHeight` (screen coordinates).
  CWertEingabeDlg(QPoint rightTop, int lineHeight, QWidget* parent = nullptr);
  double value() const { return x_value; }
  void accept() override;

 private:
  double x_value = 0.0;
};

}  // namespace masks::ui
