#pragma once
// The modal progress dialog of a run: centred on the desktop, the run's
// caption, one line of text that the run changes as it goes on. The view
// closes it with OK when the run ends.

#include "platform/ui/ResourceDialog.h"

namespace tarvini::ui {

class CProgressDlg : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  CProgressDlg(int captionId, int textId, QWidget* parent = nullptr);
  void SetText(const QString& text);
  // Escape and the close button do nothing: only the run's end closes it.
  void reject() override {}
};

}  // namespace tarvini::ui
