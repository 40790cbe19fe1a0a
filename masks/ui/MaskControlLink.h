#pragma once
// What the controls of a mask view share: the view they report to, and the
// part every control carries, its document, id and message target. A control
// reports to its view queued, so that the view acts after the control's own
// handling (a Shift press before the Tab that follows it).

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/msg/MsgTypes.h"

class QKeyEvent;
class QObject;

namespace platform::msg {
class MessageWindow;
}

namespace masks {
class CMDDoc;
}

namespace masks::ui {

class MaskControlHost {
 public:
  virtual ~MaskControlHost() = default;
  virtual void FocusStep(int id) = 0;     // Tab left the control with that id
  virtual void SetBackward(bool on) = 0;  // Shift pressed or released
  // A notification of the control (EN_KILLFOCUS, CBN_SELCHANGE, BN_CLICKED).
  virtual void OnControlNotify(int id, std::uint32_t code) = 0;
  virtual void CommitControl(int id) = 0;
  virtual void RevertControl(int id) = 0;
  // The object queued calls go to; they are dropped once it is gone.
  virtual QObject* HostObject() = 0;
};

class MaskControlLink {
 public:
  MaskControlLink(CMDDoc& doc, MaskControlHost& host, int id);
  ~MaskControlLink();
  MaskControlLink(const MaskControlLink&) = delete;
  MaskControlLink& operator=(const MaskControlLink&) = delete;

  int Id() const { return x_id; }
  MaskControlHost& Host() const { return x_host; }
  // Where the link's single-value transfers of this control end.
  platform::msg::Hwnd Handle() const;
  void Post(std::function<void(MaskControlHost&)> call) const;
  // Tab (also Shift+Tab) and Shift: posted to the view; true for a Tab, which
  // the control then does not handle itself.
  bool HandleKey(const QKeyEvent& key, bool press) const;

 private:
  CMDDoc& x_doc;
  MaskControlHost& x_host;
  int x_id;
  std::unique_ptr<platform::msg::MessageWindow> x_target;
};

}  // namespace masks::ui
