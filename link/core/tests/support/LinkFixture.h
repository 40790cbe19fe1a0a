#pragma once
// The link on a manual clock with the in-process simulator behind it, the
// serial library from the build's program folder, and message targets that
// record what they receive.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "iflib/contract/ProtoHostServices.h"
#include "link/core/CReceiverProtoWnd.h"
#include "link/core/HeadlessLinkUi.h"
#include "link/core/tests/support/SimTransport.h"
#include "platform/msg/ManualClock.h"
#include "platform/msg/MessageWindow.h"
#include "tools/kvxsim/SimController.h"

namespace ctrllink::testing {

void ensureCoreApp();

// Handles the posted messages of this thread, `rounds` times over: each round
// delivers what the previous one posted.
void pump(int rounds = 20);

struct Received {
  std::uint32_t message;
  std::uintptr_t wParam;
  std::intptr_t lParam;
  bool operator==(const Received&) const = default;
};

// A window that records its messages; `onMessage` may answer them.
class Recorder {
 public:
  explicit Recorder(platform::msg::Clock* clock);
  platform::msg::Hwnd hwnd() const { return window_->hwnd(); }
  std::vector<Received> messages;
  std::function<void(const Received&)> onMessage;
  // The messages with this number.
  std::vector<Received> only(std::uint32_t message) const;

 private:
  std::unique_ptr<platform::msg::MessageWindow> window_;
};

// Requests whose step function needs no library: it logs its label at each
// start, arms the request timer and ends at the timer's expiry with the code
// in buffer byte 0 (byte 2 set: it ends at once at the start instead).
// Each start also writes 'X' over buffer byte 3, so a retry shows whether it
// began from the request as queued.
OwnedRequest fakeRequest(char label, std::uint8_t code, std::uint8_t kind, platform::msg::Hwnd target,
                         std::uint32_t message, std::uint32_t timeoutMs = 50, bool endAtStart = false);
std::string& fakeLog();         // labels in start order
std::string& fakeBufferSeen();  // buffer byte 3 as each start found it

class LinkFixture : public ::testing::Test {
 protected:
  LinkFixture();
  ~LinkFixture() override;

  // Serial connection to the simulator through SimTransport.
  int connect(std::uint32_t notify = 1, const std::string& library = "selvar.dll");

  platform::msg::ManualClock clock_{0};
  HeadlessLinkUi ui_;
  tools::kvxsim::SimController sim_;
  SimTransport* transport_ = nullptr;  // owned by the link while connected
  std::unique_ptr<CReceiverProtoWnd> link_;
};

}  // namespace ctrllink::testing
