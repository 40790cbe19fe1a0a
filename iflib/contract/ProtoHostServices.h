#pragma once
// The table of host services through which step functions, reply parsers
// and block suppliers act on the host. The host owns one table for its
// whole life; every entry takes the host object as its first argument. The
// order is fixed: libraries call entries by position.

#include <cstdint>

#include "iflib/contract/ProtoRequest.h"

namespace iflib {

struct ProtoHostServices {
  // Header, never read by the libraries.
  std::uint32_t size = sizeof(ProtoHostServices);
  std::uint32_t version = 1;
  std::uint32_t count = 20;
  std::uint32_t reserved = 0;

  // 0: (re)starts the request timer with the request's timeoutMs; nonzero when started.
  int (*StartRequestTimer)(void* host) = nullptr;
  // 1: stops the request timer.
  void (*StopRequestTimer)(void* host) = nullptr;
  // 2, 3: the parser for the next reply.
  ProtoReplyParser (*GetReplyParser)(void* host) = nullptr;
  void (*SetReplyParser)(void* host, ProtoReplyParser parser) = nullptr;
  // 4: returns result and stores resultSize through `size`.
  void* (*GetResultBuffer)(void* host, std::uint32_t* size) = nullptr;
  // 5: stores buffer and telegramOffset; returns telegramLength.
  std::uint32_t (*GetTelegram)(void* host, std::uint8_t** buffer, std::uint32_t* offset) = nullptr;
  // 6, 7: protocol flags.
  std::uint8_t (*GetFlags)(void* host) = nullptr;
  void (*SetFlags)(void* host, std::uint8_t flags) = nullptr;
  // 8: used at the next StartRequestTimer.
  void (*SetTimeout)(void* host, std::uint32_t ms) = nullptr;
  // 9..12: request kind and stations.
  std::uint8_t (*GetKind)(void* host) = nullptr;
  std::uint8_t (*GetStation)(void* host) = nullptr;
  std::uint8_t (*GetReplyStation)(void* host) = nullptr;
  void (*SetReplyStation)(void* host, std::uint8_t station) = nullptr;
  // 13: makes another part of the buffer the telegram to send next.
  void (*SetTelegram)(void* host, std::uint32_t length, std::uint32_t offset) = nullptr;
  // 14: the block supplier of a multi-telegram send.
  ProtoBlockSupplier (*GetBlockSupplier)(void* host) = nullptr;
  // 15: what completes the next receive (count units, end byte, ProtoReceive mode).
  void (*ExpectReceive)(void* host, std::uint32_t count, std::uint32_t end, int mode) = nullptr;
  // 16: writes bytes to the transport; 0 sent, nonzero not sent.
  int (*SendBytes)(void* host, const std::uint8_t* data, std::uint32_t length) = nullptr;
  // 17: the request's result code and value; the last call before finishing counts.
  void (*SetResult)(void* host, int code, std::uint32_t value) = nullptr;
  // 18: bytes received since the receive buffer was last cleared.
  std::uint32_t (*GetReceivedCount)(void* host) = nullptr;
  // 19: copies up to `max` bytes from the start of the receive buffer; clear = 1 empties it.
  std::uint32_t (*CopyReceived)(void* host, std::uint8_t* dest, std::uint32_t max, int clear) = nullptr;
};

static_assert(sizeof(ProtoHostServices) == 16 + 20 * sizeof(void (*)()),
              "the service table is a header and 20 entries");

}  // namespace iflib
