#pragma once
// What the two bus-table hand-over benchmarks share: the link on the serial
// transport to a simulator's pseudo-terminal, with an interface library
// without the bus-table exports, on a manual clock, and a window that
// collects the fetch's completion codes.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "link/core/CBusTableFallback.h"
#include "link/core/CKvxTty.h"
#include "link/core/CReceiverProtoWnd.h"
#include "link/core/HeadlessLinkUi.h"
#include "platform/msg/ManualClock.h"
#include "platform/msg/MessageWindow.h"

namespace bench::support {

inline constexpr int kWakeMs = 50;  // the sleeping wait looks at its time limit this often

// Makes the process's core application once; the name stays for its life.
inline void ensureCoreApplication(const char* programName) {
  if (QCoreApplication::instance()) return;
  static std::string name = programName;
  static int argc = 1;
  static char* argv[] = {name.data(), nullptr};
  new QCoreApplication(argc, argv);
}

class HandOverLink {
 public:
  // ini names the simulator's terminal as COM1; controllerFolder holds the
  // fetch script the terminal program runs.
  HandOverLink(std::uint32_t doneMessage, std::string ini, std::filesystem::path controllerFolder)
      : x_done(doneMessage), x_ini(std::move(ini)), x_controllerFolder(std::move(controllerFolder)) {
    x_link.SetAskBeforeWarnings(0);
    x_link.SetTransportFactory([this](const ctrllink::LinkConnection& c) {
      auto tty = std::make_unique<ctrllink::CKvxTty>();
      tty->ApplyConnection(c);
      tty->SetMainIni(x_ini);
      return tty;
    });
    x_link.BusTableFallback().SetControllerFolderLocator([this] { return x_controllerFolder; });
  }

  int connect() {
    ctrllink::LinkConnection c;
    c.Set(1, "selvar_alt.dll", platform::msg::Hwnd::Null, 0, "1", "9600", "8", "e", "1", "0", "");
    const int result = x_link.Connect(c);
    x_clock.advance(100);  // the queue is idle: the next request starts at once
    return result;
  }

  // Queues the fetch of the bus table into table (cleared first), with no
  // code collected yet; false when the link did not queue it.
  bool requestTable(std::vector<std::uint8_t>& table) {
    x_codes.clear();
    std::fill(table.begin(), table.end(), 0);
    if (x_link.BustabelleHolen(x_window.hwnd(), x_done, table.data(),
                               static_cast<std::uint32_t>(table.size()), 0) != 0)
      return false;
    x_clock.advance(100);
    return true;
  }

  // Runs the event loop until a completion code has come or the time is
  // up, sleeping between events, so that the wait takes no core from the
  // programs it waits for.
  bool waitForCode(int limitMs) {
    QTimer wake;
    wake.start(kWakeMs);
    QElapsedTimer t;
    t.start();
    while (x_codes.empty() && t.elapsed() < limitMs)
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return !x_codes.empty();
  }

  // True when exactly one code came and it reports success.
  bool succeededOnce() const { return x_codes.size() == 1 && x_codes[0] == 0; }

  void disconnect() { x_link.Disconnect(); }

 private:
  std::uint32_t x_done;
  std::string x_ini;
  std::filesystem::path x_controllerFolder;
  platform::msg::ManualClock x_clock{0};
  ctrllink::HeadlessLinkUi x_ui;
  std::vector<platform::msg::WParam> x_codes;
  platform::msg::MessageWindow x_window{
      [this](platform::msg::UINT m, platform::msg::WParam w, platform::msg::LParam) {
        if (m == x_done) x_codes.push_back(w);
        return platform::msg::LResult{0};
      },
      &x_clock};
  ctrllink::CReceiverProtoWnd x_link{&x_ui, &x_clock};
};

}  // namespace bench::support
