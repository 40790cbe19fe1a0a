#pragma once
// The serial transport behind a transport of the benchmark's own, so that a
// benchmark can note when the link takes answers and writes telegrams. A
// benchmark overrides Write and TakeReceived and calls these to forward.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "link/core/CKvxTty.h"
#include "link/core/CReceiverProtoWnd.h"
#include "link/core/LinkConstants.h"

namespace bench::support {

class ForwardingTransport : public ctrllink::CTransport {
 public:
  explicit ForwardingTransport(std::unique_ptr<ctrllink::CKvxTty> tty) : x_tty(std::move(tty)) {}
  int Open(platform::msg::Hwnd r, platform::msg::Hwnd w) override { return x_tty->Open(r, w); }
  int Close() override { return x_tty->Close(); }
  platform::msg::Hwnd SetNotifyWindow(platform::msg::Hwnd w, int which) override {
    return x_tty->SetNotifyWindow(w, which);
  }
  int SetBaudRate(std::uint32_t rate) override { return x_tty->SetBaudRate(rate); }
  platform::msg::UINT GetDataMessage() const override { return x_tty->GetDataMessage(); }
  platform::msg::UINT GetWriteMessage() const override { return x_tty->GetWriteMessage(); }
  std::uint32_t GetReceiveCapacity() const override { return x_tty->GetReceiveCapacity(); }
  std::uint32_t GetSendCapacity() const override { return x_tty->GetSendCapacity(); }
  std::uint32_t GetReceiveUnit() const override { return x_tty->GetReceiveUnit(); }
  std::uint32_t GetFirstRequestAttempts() const override { return x_tty->GetFirstRequestAttempts(); }
  int GetConnectText() const override { return x_tty->GetConnectText(); }
  int GetDisconnectText() const override { return x_tty->GetDisconnectText(); }
  int GetEndByteMode() const override { return x_tty->GetEndByteMode(); }
  int Write(const std::uint8_t* data, std::uint32_t length) override { return x_tty->Write(data, length); }
  bool TakeReceived(platform::msg::WParam session, std::vector<std::uint8_t>& out) override {
    return x_tty->TakeReceived(session, out);
  }

 private:
  std::unique_ptr<ctrllink::CKvxTty> x_tty;
};

// Connects the link to station 1 on COM1 of ini at 115200 baud through a
// Timed transport (a ForwardingTransport) over the serial one; timed points
// at it from then on. Returns the link's result code.
template <class Timed>
int connectTimed(ctrllink::CReceiverProtoWnd& link, const std::string& ini, Timed*& timed) {
  link.SetTransportFactory([&ini, &timed](const ctrllink::LinkConnection& c) {
    auto tty = std::make_unique<ctrllink::CKvxTty>();
    tty->ApplyConnection(c);
    tty->SetMainIni(ini);
    auto t = std::make_unique<Timed>(std::move(tty));
    timed = t.get();
    return t;
  });
  link.SetStationProvider([] { return std::uint8_t{1}; });
  ctrllink::LinkConnection c;
  c.Set(ctrllink::LinkType::kSerial, "selvar.dll", platform::msg::Hwnd::Null, 0, "1", "115200", "8", "n", "1",
        "0", "");
  return link.Connect(c);
}

}  // namespace bench::support
