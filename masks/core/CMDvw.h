#pragma once
// A mask view as its document sees it: one view shows one mask window of
// the family in its own frame. The mask windows implement it with widgets;
// the document reaches controls only by their ids through it, so the
// document logic runs without widgets.

#include <string>

#include "platform/msg/MsgTypes.h"

class CMDvw {
 public:
  virtual ~CMDvw() = default;

  virtual int GetWindowNumber() const = 0;
  // The frame's caption, and the frame's own requests.
  virtual void SetFrameCaption(const std::string& caption) = 0;
  virtual void CloseFrame() = 0;  // as WM_CLOSE to the frame: may be refused
  virtual void ActivateFrame() = 0;
  // Shows the document's current values in every control.
  virtual void RefreshControls() = 0;
  // List windows 1000 and 1001: the document's lines changed; row selected (-1 none).
  virtual void ListChanged(int selectedRow) = 0;

  // Controls by id.
  virtual std::string GetControlText(int id) const = 0;
  virtual void SetControlText(int id, const std::string& text) = 0;
  virtual bool IsControlModified(int id) const = 0;
  virtual void SetControlModified(int id, bool modified) = 0;
  virtual void MoveCaretToEnd(int id) = 0;
  virtual int GetComboSelection(int id) const = 0;  // -1: none
  virtual void SetComboSelection(int id, int index) = 0;
  // The message target of a control: where its single-value transfers end.
  virtual platform::msg::Hwnd ControlHandle(int id) const = 0;
};
