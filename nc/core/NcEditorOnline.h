#pragma once
// An NC editor's part in the controller link: its listener registration,
// the online state (read-only while the NC side is online) and the cyclic
// request of the line the controller executes in the editor's program.
//
// A disconnect that arrives while a line request is pending is answered
// once that request has completed, so the link never waits for nothing and
// never hears twice. No Qt; the editor window implements the host.

#include <cstdint>
#include <string>

#include "platform/msg/MsgTypes.h"

namespace nc {

class NcLink;

// Messages of an NC editor and the texts it shows.
namespace editor {
inline constexpr std::uint32_t kLinkConnect = 0x65F;     // wParam: ack message, lParam: the link
inline constexpr std::uint32_t kLinkDisconnect = 0x660;  // wParam: ack message, lParam: the link
inline constexpr std::uint32_t kLineDone = 0x664;        // wParam: result code, lParam: result value
inline constexpr int kTextNotRegistered = 6103;          // connect before the editor is registered
inline constexpr int kTextAckFailed = 6104;              // the connect acknowledgement was not posted
inline constexpr int kTextDisconnectAckFailed = 6105;    // the disconnect acknowledgement was not posted
inline constexpr int kTextNoExecutingLine = 6108;        // the controller names no executing line
inline constexpr int kTextClosedOffline = 6117;          // offline while R-parameter windows are open
// Slots from this one on have no bit in the one-byte program mask.
inline constexpr int kMaskSlots = 8;
}  // namespace editor

class NcEditorOnlineHost {
 public:
  using Hwnd = platform::msg::Hwnd;
  virtual ~NcEditorOnlineHost() = default;
  // Where the link posts the editor's notifications and completions.
  virtual Hwnd EditorWindow() const = 0;
  // The NC communication window's online counter.
  virtual bool CommOnline() const = 0;
  virtual void CountIn() = 0;
  virtual void CountOut() = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  // Posts an acknowledgement to the link window; false when it cannot.
  virtual bool PostAck(Hwnd linkWindow, std::uint32_t message) = 0;
  virtual bool RParamWindowsOpen() const = 0;
  // After 6117: record the editor for reopening, release its link and close
  // it once the current message has been handled.
  virtual void CloseOffline() = 0;
  // Selects line (1-based) of the program; a line beyond the text selects nothing.
  virtual void SelectExecutingLine(std::uint32_t line) = 0;
  // A warning: a text by number (0: none) and a literal text behind it.
  virtual void Warn(int textId, const std::string& detail) = 0;
};

class NcEditorOnline {
 public:
  using Hwnd = platform::msg::Hwnd;
  NcEditorOnline(NcEditorOnlineHost& host, NcLink* link, int slot)
      : x_host(host), x_link(link), x_slot(slot) {}

  // The program mask of a slot: bit `slot` of one byte, 0 from kMaskSlots on.
  static std::uint8_t ProgramMask(int slot);

  void SetSlot(int slot) { x_slot = slot; }
  // Registers the editor as a listener of the link.
  void Register();
  // Counts out when online and removes the registration.
  void ReleaseLink();
  void GoOnline();
  void GoOffline();

  void OnConnect(std::uint32_t ackMessage, Hwnd linkWindow);
  void OnDisconnect(std::uint32_t ackMessage, Hwnd linkWindow);
  void ToggleTracking();
  void OnLineDone(std::uint32_t code, std::uint32_t value);
  // Dispatches the three messages; false for any other.
  bool OnMessage(std::uint32_t message, platform::msg::WParam wParam, platform::msg::LParam lParam);

  int registration() const { return x_registration; }
  bool online() const { return x_online; }
  bool tracking() const { return x_tracking; }
  bool requestPending() const { return x_pendingRequest != 0; }
  bool disconnectPending() const { return x_disconnectPending; }

 private:
  void Request();
  void StopTracking();
  void AnswerDisconnect(std::uint32_t ackMessage, Hwnd linkWindow);

  NcEditorOnlineHost& x_host;
  NcLink* x_link;
  int x_slot;
  int x_registration = -1;
  bool x_online = false;
  bool x_disconnectPending = false;
  std::uint32_t x_pendingRequest = 0;
  std::uint32_t x_savedAck = 0;
  Hwnd x_savedLink = Hwnd::Null;
  std::uint32_t x_executingLine = 0;
  bool x_tracking = false;
};

}  // namespace nc
