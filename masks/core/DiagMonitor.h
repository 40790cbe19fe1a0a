#pragma once
// Cyclic monitoring of one diagnostics window against the controller link:
// the parameter window reads list 1, the I/O window the flag words of list 2;
// single values and flags are written and the outputs switched. The monitor
// owns the window's message target: the link posts completions and listener
// messages to it. Everything runs on the thread that owns the link.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "iflib/contract/ProtoBuilders.h"
#include "masks/core/ProzGemeinsam.h"
#include "platform/msg/MessageWindow.h"

namespace ctrllink {
class CReceiverProtoWnd;
}

namespace masks::diag {

// What the window does for the monitor.
class DiagMonitorHost {
 public:
  virtual ~DiagMonitorHost() = default;
  // Values arrived (repaint the values or squares), or monitoring changed.
  virtual void ValuesChanged() = 0;
  virtual void StateChanged() = 0;
  // Shows the wait box with the text until CloseWait; a nested loop that
  // dispatches the link's messages. The user cannot close it.
  virtual void RunWait(int textId) = 0;
  virtual void CloseWait() = 0;
};

class DiagMonitor {
 public:
  using Hwnd = platform::msg::Hwnd;

  DiagMonitor(ctrllink::CReceiverProtoWnd& link, ProzGemeinsam& shared, int kind, DiagMonitorHost& host,
              platform::msg::Clock* clock = nullptr);
  // Stops monitoring and leaves the link's listeners.
  ~DiagMonitor();
  DiagMonitor(const DiagMonitor&) = delete;
  DiagMonitor& operator=(const DiagMonitor&) = delete;

  Hwnd hwnd() const { return x_window->hwnd(); }
  int Kind() const { return x_kind; }
  std::uint32_t ListenerBase() const;
  // Registers with the link and starts monitoring when connected.
  void Attach();
  void Detach();

  bool Monitoring() const { return x_monitoring; }
  bool ValuesValid() const { return x_valuesValid; }
  void Start();
  void Stop();
  void Toggle();
  bool LinkConnected() const;

  // Writes (started by the view).
  void WriteParam(std::size_t position, double value);
  void ToggleFlag(std::size_t position);
  void SwitchOutputs();
  bool OutputsOn() const { return !x_words.empty() && x_words[0] != 0; }
  bool FlagSet(std::size_t position) const;
  std::size_t WordCount() const { return x_words.size(); }

 private:
  platform::msg::LResult OnMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
  void OnRead(std::uintptr_t code, std::intptr_t value);
  void OnWritten(std::deque<std::uint16_t>& queue, int kind, int textId, std::uintptr_t code,
                 std::intptr_t value);
  void OnListener(std::uint32_t message, std::uintptr_t wParam);
  void SwitchOffAndWait();
  void ShowLinkError(int textId, const std::string& name, int code, std::uint32_t value = 0);
  std::string NameAt(int kind, std::size_t position) const;

  ctrllink::CReceiverProtoWnd& x_link;
  ProzGemeinsam& x_shared;
  int x_kind;
  DiagMonitorHost& x_host;
  std::unique_ptr<platform::msg::MessageWindow> x_window;
  bool x_registered = false;
  bool x_monitoring = false;
  bool x_valuesValid = false;
  bool x_waiting = false;
  iflib::ProtoKanalListe x_requestList;  // the read's list; lives while it runs
  std::vector<std::uint32_t> x_words;    // I/O words: 0 the output switch state
  std::deque<std::uint16_t> x_pendingWrites;
};

}  // namespace masks::diag
