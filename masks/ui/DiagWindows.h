#pragma once
// The diagnostics windows of the open project (window kind 3): opens the
// parameter and I/O windows of the current controller, shares one
// ProzGemeinsam between them while any is open, and saves lists, settings
// and layout when the last one closes.

#include <memory>
#include <vector>

#include "masks/core/DiagConstants.h"
#include "masks/core/ProzGemeinsam.h"

class QWidget;

namespace ctrllink {
class CReceiverProtoWnd;
}
namespace project::model {
class WindowHost;
}

namespace masks::ui {

class CMDIDgFrameWnd;

class DiagWindows {
 public:
  explicit DiagWindows(project::model::WindowHost& host);
  ~DiagWindows();

  // Opens the windows (asking with 7015 when no window was left open), or
  // activates the open ones.
  void Open();
  // Opens the windows of a controller: `kinds` bit 0 parameters, bit 1 I/O
  // flags; 0 asks as Open does when no window was left open.
  void OpenFor(const masks::diag::DiagContext& context, int kinds = 0);
  // Closes all windows; with `remember` they open again next time.
  void CloseAll(bool remember);
  bool IsOpen() const { return !x_frames.empty(); }
  bool IsActive() const;
  bool HasKind(int kind) const { return Frame(kind) != nullptr; }
  // 41000 / 41001: opens the window of that kind, or closes it when open.
  void ToggleKind(int kind);
  void OpenKind(int kind);
  // Every window redraws (after a list changed).
  void RedrawAll();
  void EditList(int kind);

  ctrllink::CReceiverProtoWnd* Link() const;
  project::model::WindowHost& Host() { return x_host; }
  static constexpr const char* kHelpKey = diag::kDiagHelpKey;
  const std::vector<CMDIDgFrameWnd*>& Frames() const { return x_frames; }
  // Called by a frame that closes.
  void FrameClosed(CMDIDgFrameWnd* frame);

 private:
  bool StartShared();
  void StartShared(const masks::diag::DiagContext& context);
  CMDIDgFrameWnd* Frame(int kind) const;

  project::model::WindowHost& x_host;
  std::unique_ptr<masks::diag::ProzGemeinsam> x_shared;
  std::vector<CMDIDgFrameWnd*> x_frames;
};

}  // namespace masks::ui
