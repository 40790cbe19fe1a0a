#pragma once
// The one interface under every transport of the link: open and close the
// medium, write, and the numbers in which the media differ, so that the
// queue and the host services stay the same for each.
//
// Received data reaches the link window as the data message. Its wParam
// names the transport's session (a number new at every Open), its lParam is
// 1 when bytes are waiting and 0 on a receive error. The link takes the bytes
// with TakeReceived, which refuses a message of an earlier session: a message
// that waited in the queue while the transport was closed and opened again
// therefore never reaches a buffer or lock that no longer exists.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/msg/MsgTypes.h"

namespace ctrllink {

class LinkUi;

class CTransport {
 public:
  virtual ~CTransport() = default;

  // Data messages go to receiveWindow, write reports to writeWindow (Null:
  // none). 0 or an error code of the transport.
  virtual int Open(platform::msg::Hwnd receiveWindow, platform::msg::Hwnd writeWindow) = 0;
  // Closes the medium and ends the threads; returns 1.
  virtual int Close() = 0;
  // which 0: the receive window, 1: the write window. Returns the previous one.
  virtual platform::msg::Hwnd SetNotifyWindow(platform::msg::Hwnd window, int which) = 0;
  // Stores the rate for the next Open; 1 when the medium has one, else 0.
  virtual int SetBaudRate(std::uint32_t rate) = 0;

  virtual platform::msg::UINT GetDataMessage() const = 0;
  virtual platform::msg::UINT GetWriteMessage() const = 0;
  virtual std::uint32_t GetReceiveCapacity() const = 0;
  virtual std::uint32_t GetSendCapacity() const = 0;
  virtual std::uint32_t GetReceiveUnit() const = 0;
  virtual std::uint32_t GetFirstRequestAttempts() const = 0;
  virtual int GetConnectText() const = 0;
  virtual int GetDisconnectText() const = 0;
  // 0: ExpectReceive's end value is a byte that ends a reply; 1: it selects
  // the answering node.
  virtual int GetEndByteMode() const = 0;

  // End-byte mode 1: only the answers of `node` matter to the link from now
  // on (0: none do). A transport that reads frames of many nodes drops the
  // others where it reads them, so that busy traffic of other nodes cannot
  // fill what waits for the link.
  virtual void SetAnswerNode(std::uint8_t /*node*/) {}

  // 0 when the write was issued, else an error code.
  virtual int Write(const std::uint8_t* data, std::uint32_t length) = 0;

  // Appends the received bytes to `out` and empties the transport's buffer;
  // false (nothing taken) when `session` is not the open session.
  virtual bool TakeReceived(platform::msg::WParam session, std::vector<std::uint8_t>& out) = 0;
  // After a data message with lParam 0 of a transport that reports the
  // status of its medium (CAN): the status bits reported since the last
  // take; 0 for an earlier session or a transport without such reports.
  virtual std::uint32_t TakeStatus(platform::msg::WParam /*session*/) { return 0; }

  // Why the last Open failed, in the user's words; empty when the transport
  // has nothing to say beyond its code.
  virtual std::string OpenFailureText(LinkUi&) const { return {}; }
  // After a receive error: the text saying that the medium itself went away
  // (an adapter pulled), or empty when it is still there.
  virtual std::string LineLostText(LinkUi&) const { return {}; }
};

}  // namespace ctrllink
