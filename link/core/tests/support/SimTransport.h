#pragma once
// A transport for link tests: what the link writes goes to the in-process
// controller simulator, whose answer chunks come back one data message each,
// as a serial driver would hand them over. Tests can also deliver bytes or a
// receive error of their own, refuse writes, or hold the answers back.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "link/core/CTransport.h"
#include "link/core/LinkConstants.h"
#include "tools/kvxsim/SimController.h"
#include "tools/kvxsim/SimLine.h"

namespace ctrllink::testing {

class SimTransport : public CTransport {
 public:
  explicit SimTransport(tools::kvxsim::SimController* sim) : sim_(sim) {}
  // Several controllers on one line.
  explicit SimTransport(tools::kvxsim::SimLine* line) : sim_(nullptr), line_(line) {}

  int Open(platform::msg::Hwnd receiveWindow, platform::msg::Hwnd writeWindow) override;
  int Close() override;
  platform::msg::Hwnd SetNotifyWindow(platform::msg::Hwnd window, int which) override;
  int SetBaudRate(std::uint32_t) override { return 1; }
  platform::msg::UINT GetDataMessage() const override { return WM_SERIAL_DATA; }
  platform::msg::UINT GetWriteMessage() const override { return WM_SERIAL_WRITTEN; }
  std::uint32_t GetReceiveCapacity() const override { return kSerialReceiveCapacity; }
  std::uint32_t GetSendCapacity() const override { return kSerialSendCapacity; }
  std::uint32_t GetReceiveUnit() const override { return 1; }
  std::uint32_t GetFirstRequestAttempts() const override { return attempts; }
  int GetConnectText() const override { return LinkText::kSerialConnect; }
  int GetDisconnectText() const override { return LinkText::kSerialDisconnect; }
  int GetEndByteMode() const override { return 0; }
  int Write(const std::uint8_t* data, std::uint32_t length) override;
  bool TakeReceived(platform::msg::WParam session, std::vector<std::uint8_t>& out) override;

  // Bytes arriving from the line as one data message.
  void Deliver(const std::string& bytes);
  // A receive error report.
  void DeliverError();
  platform::msg::WParam Session() const { return session_; }

  int openResult = 0;
  bool failWrites = false;
  std::uint32_t attempts = 3;
  std::vector<std::string> written;
  bool isOpen = false;

 private:
  tools::kvxsim::SimController* sim_;
  tools::kvxsim::SimLine* line_ = nullptr;
  platform::msg::Hwnd window_ = platform::msg::Hwnd::Null;
  platform::msg::WParam session_ = 0;
  std::deque<std::string> chunks_;
};

}  // namespace ctrllink::testing
