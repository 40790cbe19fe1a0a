#pragma once
// Thin typed access to the host services for the step machine and the
// parsers: one host object and its service table.

#include <cstdint>
#include <string>

#include "iflib/contract/ProtoHostServices.h"

namespace iflib::selvar {

class HostLink {
 public:
  HostLink(void* host, const ProtoHostServices* services) : host_(host), s_(services) {}

  void* host() const { return host_; }
  const ProtoHostServices* services() const { return s_; }

  int startTimer() const { return s_->StartRequestTimer(host_); }
  void stopTimer() const { s_->StopRequestTimer(host_); }
  ProtoReplyParser replyParser() const { return s_->GetReplyParser(host_); }
  ProtoBlockSupplier blockSupplier() const { return s_->GetBlockSupplier(host_); }
  std::uint8_t flags() const { return s_->GetFlags(host_); }
  void setFlags(std::uint8_t f) const { s_->SetFlags(host_, f); }
  void setTimeout(std::uint32_t ms) const { s_->SetTimeout(host_, ms); }
  std::uint8_t kind() const { return s_->GetKind(host_); }
  std::uint8_t station() const { return s_->GetStation(host_); }
  std::uint8_t replyStation() const { return s_->GetReplyStation(host_); }
  void setReplyStation(std::uint8_t st) const { s_->SetReplyStation(host_, st); }
  void setResult(int code, std::uint32_t value = 0) const { s_->SetResult(host_, code, value); }
  void* resultBuffer(std::uint32_t& size) const { return s_->GetResultBuffer(host_, &size); }

  void expect(std::uint32_t count, std::uint32_t end, int mode) const {
    s_->ExpectReceive(host_, count, end, mode);
  }
  // Empties the receive buffer and stops expecting anything.
  void clear() const { s_->ExpectReceive(host_, 0, 0, ProtoReceive::kClearAndArm); }

  // True when sent.
  bool send(const std::uint8_t* data, std::uint32_t length) const {
    return s_->SendBytes(host_, data, length) == 0;
  }

  // Everything received so far; the receive buffer is emptied when `clear`.
  std::string received(bool clearAfter) const {
    std::string bytes(s_->GetReceivedCount(host_), '\0');
    const std::uint32_t n = s_->CopyReceived(host_, reinterpret_cast<std::uint8_t*>(bytes.data()),
                                             static_cast<std::uint32_t>(bytes.size()), clearAfter ? 1 : 0);
    bytes.resize(n);
    return bytes;
  }

  // The first received byte (-1 when none), the buffer left as it is.
  int firstReceived() const {
    std::uint8_t b = 0;
    return s_->CopyReceived(host_, &b, 1, 0) == 1 ? b : -1;
  }

 private:
  void* host_;
  const ProtoHostServices* s_;
};

}  // namespace iflib::selvar
