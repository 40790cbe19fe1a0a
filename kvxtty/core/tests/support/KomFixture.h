#pragma once
// The terminal's port and transfer engine against the simulator on a
// pseudo-terminal (mapped as COM1 in a main INI of the test's own), with a
// window in the terminal view's place that records what it receives. Real
// time passes for the line; the engine's timers run on a manual clock.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kvxtty/core/CKvxTty.h"
#include "kvxtty/core/CKvxTtyKom.h"
#include "tools/kvxsim/SimOnPty.h"
#include "platform/msg/ManualClock.h"
#include "platform/msg/MessageWindow.h"
#include "platform/testing/TempFolder.h"

namespace kvxtty::testing {

void ensureCoreApp();

struct Received {
  std::uint32_t message;
  std::uintptr_t wParam;
  std::intptr_t lParam;
};

// The terminal view's stand-in: records messages and collects forwarded bytes.
class Recorder {
 public:
  explicit Recorder(platform::msg::Clock* clock);
  platform::msg::Hwnd hwnd() const { return window_->hwnd(); }
  std::vector<Received> only(std::uint32_t message) const;
  std::vector<Received> messages;
  std::string forwarded;
  bool collect = true;  // takes the bytes of data messages as the view does

 private:
  std::unique_ptr<platform::msg::MessageWindow> window_;
};

// The line under the engine, logging what is sent while the transmit thread runs.
class LoggingLine : public KomLine {
 public:
  explicit LoggingLine(CKvxTty& tty) : tty_(tty) {}
  bool IsOpen() const override { return tty_.IsOpen(); }
  int Send(const std::uint8_t* data, std::size_t length) override;
  platform::msg::Hwnd SetNotifyWindow(platform::msg::Hwnd w, NotifySlot s) override {
    return tty_.SetNotifyWindow(w, s);
  }
  int SetTransmitThreadRunning(bool on) override {
    threadRunning_ = on;
    return tty_.SetTransmitThreadRunning(on);
  }
  std::vector<std::size_t> threadWrites;  // lengths written through the transmit thread
  std::size_t headers = 0;                // 18-byte writes

 private:
  CKvxTty& tty_;
  bool threadRunning_ = false;
};

inline constexpr std::uint32_t kDone = 0x4C8;  // completion message of the tests

class KomFixture : public ::testing::Test {
 protected:
  KomFixture();
  ~KomFixture() override;

  // Pumps until the simulator and the line have been quiet for a while.
  void settle();
  // Pumps until `done` (up to 10 s, which only a hang reaches); its result.
  static bool pumpUntil(const std::function<bool()>& done);
  // Pumps until the completion arrives, advancing the manual clock by stepMs
  // whenever the line is quiet (stepMs 0: never). False when it never came.
  bool drive(std::int64_t stepMs = 0, int maxSteps = 40);
  // The last completion: code and value.
  int code() const;
  long value() const;
  // Starts the monitor and drives it to its end; the completion code.
  int startMonitor();
  void simulator(const std::function<void(tools::kvxsim::SimController&)>& f) {
    sim_.with([&](tools::kvxsim::SimController& s) {
      f(s);
      return 0;
    });
  }
  std::string monitorImage(bool flash, std::uint32_t address, std::size_t length);

  platform::msg::ManualClock clock_{0};
  tools::kvxsim::SimOnPty sim_;
  suite::testing::TempFolder dir_{"kvxtty-kom"};
  CKvxTty tty_;
  LoggingLine line_{tty_};
  std::unique_ptr<CKvxTtyKom> kom_;
  std::unique_ptr<Recorder> view_;
};

}  // namespace kvxtty::testing
