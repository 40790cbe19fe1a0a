/*
 * Write records the bytes and passes them straight to the simulator or line; Deliver queues each
 * answer chunk and posts one data message for it, and TakeReceived hands out one chunk per call.
 * Open sets the window and session those messages use, so it has to come before any traffic.
 */
#include "link/core/tests/support/SimTransport.h"

#include "platform/msg/Messages.h"

namespace ctrllink::testing {

namespace {
platform::msg::WParam g_sessions = 1000;
}

int SimTransport::Open(platform::msg::Hwnd receiveWindow, platform::msg::Hwnd) {
  if (openResult != 0) return openResult;
  window_ = receiveWindow;
  // Each open gets a new number, the first 1001, so a message posted under an earlier session
  // fails the check in TakeReceived.
  session_ = ++g_sessions;
  isOpen = true;
  return 0;
}

int SimTransport::Close() {
  isOpen = false;
  session_ = 0;
  chunks_.clear();
  return 1;
}

platform::msg::Hwnd SimTransport::SetNotifyWindow(platform::msg::Hwnd window, int which) {
  if (which != 0) return platform::msg::Hwnd::Null;
  const auto previous = window_;
  window_ = window;
  return previous;
}

int SimTransport::Write(const std::uint8_t* data, std::uint32_t length) {
  if (failWrites) return 5;
  const std::string bytes(reinterpret_cast<const char*>(data), length);
  written.push_back(bytes);
  if (sim_)
    for (const std::string& chunk : sim_->receive(bytes)) Deliver(chunk);
  if (line_)
    for (const std::string& chunk : line_->receive(bytes)) Deliver(chunk);
  return 0;
}

void SimTransport::Deliver(const std::string& bytes) {
  chunks_.push_back(bytes);
  // The last argument tells data (1) from a receive error (0).
  platform::msg::PostMessage(window_, WM_SERIAL_DATA, session_, 1);
}

void SimTransport::DeliverError() { platform::msg::PostMessage(window_, WM_SERIAL_DATA, session_, 0); }

bool SimTransport::TakeReceived(platform::msg::WParam session, std::vector<std::uint8_t>& out) {
  if (session == 0 || session != session_) return false;
  // An empty queue in the current session still succeeds and leaves `out` unchanged.
  if (chunks_.empty()) return true;
  out.insert(out.end(), chunks_.front().begin(), chunks_.front().end());
  chunks_.pop_front();
  return true;
}

}  // namespace ctrllink::testing
