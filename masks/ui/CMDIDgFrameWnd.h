#pragma once
// The MDI child frame of a diagnostics window: holds the document and the
// view, takes its place from the layout of "dg.ini" and stores it back when
// it closes, and carries the diagnostics commands.

#include <memory>

#include "platform/ui/MdiChildFrame.h"

class QMdiArea;

namespace masks::diag {
class ProzGemeinsam;
}

namespace masks::ui {

class CProzDoc;
class CProzVW;
class DiagWindows;

class CMDIDgFrameWnd : public platform::ui::MdiChildFrame {
  Q_OBJECT
 public:
  CMDIDgFrameWnd(DiagWindows& windows, masks::diag::ProzGemeinsam& shared, int kind);
  ~CMDIDgFrameWnd() override;

  int Kind() const;
  CProzDoc& Doc() { return *x_doc; }
  CProzVW& View() { return *x_view; }
  // Adds itself to the area at its stored place and shows.
  void Place(QMdiArea* area);
  void Redraw();
  // Edits this window's list through the list dialog (41004 / 41005).
  void EditOwnList();

 protected:
  bool queryClose() override;

 private:
  void AddCommands();
  void StoreLayout();

  DiagWindows& x_windows;
  int x_kind;
  std::unique_ptr<CProzDoc> x_doc;
  CProzVW* x_view = nullptr;
  bool x_closed = false;
};

}  // namespace masks::ui
