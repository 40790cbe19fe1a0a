#pragma once
// The recording view's traffic with the controller: the cyclic status that
// the main frame shows, the start with the document's set-up, the end, and
// the read-out in two steps (set-up, then data) under a wait dialog, after
// which the controller's set-up is stored, the data taken over, "tmp.gra"
// written and handed to the viewer. Every request is a link request whose
// completion comes back as a message of the view (0x4C9 to 0x4CF).

#include <cstdint>

#include "curves/core/RecordingLink.h"
#include "platform/msg/MsgTypes.h"

namespace curves {

class CXYDoc;
class RecordingHandOver;

// What the run asks of the view.
class RecordingRunView {
 public:
  virtual ~RecordingRunView() = default;
  // Runs the wait dialog modally; link completions keep arriving meanwhile.
  virtual void RunWaitDialog() = 0;
  // Ends the wait dialog (message 0x4C8 to it) when it runs.
  virtual void CloseWaitDialog() = 0;
  // The main frame's recording status (-1 unknown).
  virtual void SetRecordingStatus(int status) = 0;
  // The document changed: repaint and update all views.
  virtual void Repaint() = 0;
};

class RecordingRun {
 public:
  using Hwnd = platform::msg::Hwnd;
  // `self` is the window the link posts the completions to.
  RecordingRun(CXYDoc& doc, RecordingLink& link, RecordingRunView& view, RecordingHandOver& handOver,
               Hwnd self);

  // Registers with the link and, when connected, starts the status polling.
  void Attach();
  // Unregisters; when connected, cancels the view's requests and clears the status.
  void Detach();
  // The view's link messages; true when the message was one of them.
  bool OnMessage(platform::msg::UINT message, platform::msg::WParam wParam, platform::msg::LParam lParam);

  bool CanStart() const;
  bool Connected() const { return x_link.IsConnected(); }
  void Start();
  void End();
  void ReadOut();
  void ShowRecording();
  AufzeichnungsStatus Status() const { return x_status; }
  bool ReadingOut() const { return x_waitOpen; }

 private:
  void QueueStatus();
  void OnStatus(std::uint32_t code, std::uint32_t value);
  void OnSettings(std::uint32_t code, std::uint32_t value);
  void OnData(std::uint32_t code, std::uint32_t value);
  void FinishReadOut();
  void CloseWait();
  void Fail(int textId, std::uint32_t code, std::uint32_t value);
  void FailWith(int textId, int causeId);

  CXYDoc& x_doc;
  RecordingLink& x_link;
  RecordingRunView& x_view;
  RecordingHandOver& x_handOver;
  Hwnd x_self;
  AufzeichnungsStatus x_status = kAufzeichnungsStatusUnbekannt;
  bool x_waitOpen = false;
};

}  // namespace curves
