/*
 * Runs the cyclic read of one diagnostics window and sends its single writes. A request goes to
 * the link with this monitor's window and a message number; the completion comes back through
 * OnMessage, which hands it to the read, write or switch handling. Connect and disconnect messages
 * start and stop the reading through the same Start and Stop that Toggle uses. Stop must come
 * before the shared list changes, because the running read holds pointers into it.
 */
#include "masks/core/DiagMonitor.h"

#include "link/core/CReceiverProtoWnd.h"
#include "link/core/LinkConstants.h"
#include "masks/core/DiagConstants.h"
#include "project/model/Messages.h"

namespace masks::diag {

using project::model::Message;

DiagMonitor::DiagMonitor(ctrllink::CReceiverProtoWnd& link, ProzGemeinsam& shared, int kind,
                         DiagMonitorHost& host, platform::msg::Clock* clock)
    : x_link(link), x_shared(shared), x_kind(kind), x_host(host) {
  x_window = std::make_unique<platform::msg::MessageWindow>(
      [this](std::uint32_t m, std::uintptr_t w, std::intptr_t l) { return OnMessage(m, w, l); }, clock);
}

DiagMonitor::~DiagMonitor() { Detach(); }

std::uint32_t DiagMonitor::ListenerBase() const {
  return x_kind == kKindParams ? WM_DG_LINK_PARAMS : WM_DG_LINK_IO;
}

bool DiagMonitor::LinkConnected() const { return x_link.IsConnected() != 0; }

void DiagMonitor::Attach() {
  // The flag keeps a second Attach from registering twice. Without a connection Start returns at
  // once, and the listener's connect message calls it later.
  if (!x_registered) x_link.RegisterLinkListener(hwnd(), ListenerBase());
  x_registered = true;
  Start();
}

void DiagMonitor::Detach() {
  if (x_monitoring) Stop();
  if (x_registered) x_link.UnregisterLinkListener(hwnd(), ListenerBase());
  x_registered = false;
}

void DiagMonitor::ShowLinkError(int textId, const std::string& name, int code, std::uint32_t value) {
  std::string error;
  x_link.FormatError(static_cast<std::uint32_t>(code), value, error);
  Message m;
  m.text(textId);
  if (!name.empty()) m.literal("\n" + name);
  m.literal("\n\n" + error);
  project::model::showMessage(m);
}

std::string DiagMonitor::NameAt(int kind, std::size_t position) const {
  const ParamListe& list = x_shared.List(kind);
  return position < list.size() ? list.descs[position].name.value_or("") : std::string();
}

// Does nothing while already monitoring, without a connection or with an empty list. x_monitoring
// becomes true only after the link has accepted the request.
void DiagMonitor::Start() {
  ParamListe& list = x_shared.List(x_kind);
  if (x_monitoring || !LinkConnected() || list.empty()) return;
  x_requestList = list.kanalListe();
  int rc = 0;
  if (x_kind == kKindParams) {
    rc = x_link.ParameterLesen(hwnd(), WM_DG_PARAMS_READ, x_requestList, 1, kCyclic);
  } else {
    // Zeroed words make the flags and the output state read as off until the first read arrives.
    // The link gets the buffer's address, so x_words must not be resized while the read runs.
    x_words.assign(BuildEAWords(list), 0);
    rc = x_link.EAMerkerLesen(hwnd(), WM_DG_IO_READ, x_requestList, x_words.data(),
                              static_cast<std::uint32_t>(x_words.size()), 1, kCyclic);
  }
  if (rc != 0) {
    x_requestList.clear();
    ShowLinkError(x_kind == kKindParams ? DiagText::kParamReadFailed : DiagText::kFlagReadFailed, {}, rc);
    return;
  }
  x_monitoring = true;
  x_pendingWrites.clear();
  x_host.StateChanged();
}

void DiagMonitor::Stop() {
  // Cancelled first, since the request still uses the list and words that are cleared below.
  x_link.CancelRequestsOfWindow(hwnd());
  const bool wasMonitoring = x_monitoring;
  x_pendingWrites.clear();
  x_monitoring = false;
  x_valuesValid = false;
  x_requestList.clear();
  x_host.StateChanged();
  // OutputsOn needs the last read words, so x_words is emptied only afterwards. wasMonitoring
  // keeps a Stop without a running read from switching anything.
  if (x_kind == kKindFlags && wasMonitoring && OutputsOn()) SwitchOffAndWait();
  if (x_kind == kKindFlags) x_words.clear();
}

void DiagMonitor::SwitchOffAndWait() {
  const int rc = x_link.SetzenEinAusSchalten(hwnd(), WM_DG_SWITCH_OFF_DONE, 0, kOnce);
  if (rc != 0) {
    ShowLinkError(DiagText::kSwitchFailed, {}, rc);
    return;
  }
  // Set before the nested loop starts, because the completion is dispatched inside RunWait and
  // OnMessage closes the box only while this is true.
  x_waiting = true;
  x_host.RunWait(DiagText::kWaitSwitchOff);
  x_waiting = false;
}

void DiagMonitor::Toggle() {
  if (x_monitoring)
    Stop();
  else
    Start();
}

bool DiagMonitor::FlagSet(std::size_t position) const {
  const ParamListe& list = x_shared.List(kKindFlags);
  if (position >= list.size()) return false;
  const AufzeichnungsKanalDef& r = list.refs[position];
  if (r.wordSlot >= x_words.size()) return false;
  // The mask counts from the word's least significant bit, so the raw bytes are put in order
  // first: flag 1 has mask 1, flag 32 has mask 0x80000000.
  return (WireWord(x_words[r.wordSlot]) & r.bitMask) != 0;
}

void DiagMonitor::WriteParam(std::size_t position, double value) {
  ParamListe& list = x_shared.List(kKindParams);
  if (position >= list.size()) return;
  const int rc = x_link.ParameterSchreiben(hwnd(), WM_DG_PARAM_WRITTEN, list.refs[position], value, kOnce);
  if (rc != 0) {
    ShowLinkError(DiagText::kParamWriteFailed, NameAt(kKindParams, position), rc);
    return;
  }
  // Queued only once accepted, so a refused write leaves no entry that would pair later
  // completions with the wrong name.
  x_pendingWrites.push_back(static_cast<std::uint16_t>(position));
}

void DiagMonitor::ToggleFlag(std::size_t position) {
  ParamListe& list = x_shared.List(kKindFlags);
  if (position >= list.size() || !list.descs[position].writable) return;
  if (!OutputsOn()) {
    project::model::showMessage(Message{}.text(DiagText::kOutputsOff));
    return;
  }
  const int newState = FlagSet(position) ? 0 : 1;
  const int rc = x_link.EAMerkerSchreiben(hwnd(), WM_DG_IO_WRITTEN, list.refs[position], newState, kOnce);
  if (rc != 0) {
    ShowLinkError(DiagText::kFlagWriteFailed, NameAt(kKindFlags, position), rc);
    return;
  }
  x_pendingWrites.push_back(static_cast<std::uint16_t>(position));
}

void DiagMonitor::SwitchOutputs() {
  // Before the first completed read, word 0 is just the zero from Start, which would pass for
  // outputs off.
  if (x_kind != kKindFlags || !x_valuesValid) return;
  const int rc = x_link.SetzenEinAusSchalten(hwnd(), WM_DG_SWITCH_DONE, OutputsOn() ? 0 : 1, kOnce);
  if (rc != 0) ShowLinkError(DiagText::kSwitchFailed, {}, rc);
}

void DiagMonitor::OnRead(std::uintptr_t code, std::intptr_t value) {
  if (!x_monitoring) return;
  if (code != 0) {
    Stop();
    ShowLinkError(x_kind == kKindParams ? DiagText::kParamReadFailed : DiagText::kFlagReadFailed, {},
                  static_cast<int>(code), static_cast<std::uint32_t>(value));
    return;
  }
  x_valuesValid = true;
  x_host.ValuesChanged();
}

// Completions carry no position, so the oldest queued write is taken as the one that finished.
// Stop empties the queue, and a completion that finds it empty is ignored.
void DiagMonitor::OnWritten(std::deque<std::uint16_t>& queue, int kind, int textId, std::uintptr_t code,
                            std::intptr_t value) {
  if (!x_monitoring || queue.empty()) return;
  const std::uint16_t position = queue.front();
  queue.pop_front();
  if (code != 0)
    ShowLinkError(textId, NameAt(kind, position), static_cast<int>(code), static_cast<std::uint32_t>(value));
}

void DiagMonitor::OnListener(std::uint32_t message, std::uintptr_t wParam) {
  const bool connect = message == ListenerBase();
  if (connect)
    Start();
  else if (x_monitoring)
    Stop();
  // wParam holds the number of the message the link gets back; it is posted after Start or Stop
  // has returned, for connect and disconnect alike.
  platform::msg::PostMessage(x_link.GetSafeHwnd(), static_cast<std::uint32_t>(wParam), 0, 0);
}

platform::msg::LResult DiagMonitor::OnMessage(std::uint32_t message, std::uintptr_t wParam,
                                              std::intptr_t lParam) {
  switch (message) {
    case WM_DG_PARAMS_READ:
    case WM_DG_IO_READ:
      OnRead(wParam, lParam);
      break;
    case WM_DG_PARAM_WRITTEN:
      OnWritten(x_pendingWrites, kKindParams, DiagText::kParamWriteFailed, wParam, lParam);
      break;
    case WM_DG_IO_WRITTEN:
      OnWritten(x_pendingWrites, kKindFlags, DiagText::kFlagWriteFailed, wParam, lParam);
      break;
    case WM_DG_SWITCH_DONE:
    case WM_DG_SWITCH_OFF_DONE:
      if (wParam != 0)
        ShowLinkError(DiagText::kSwitchFailed, {}, static_cast<int>(wParam),
                      static_cast<std::uint32_t>(lParam));
      if (message == WM_DG_SWITCH_OFF_DONE && x_waiting) x_host.CloseWait();
      break;
    default:
      if (message == ListenerBase() || message == ListenerBase() + 1) OnListener(message, wParam);
      break;
  }
  return 0;
}

}  // namespace masks::diag
