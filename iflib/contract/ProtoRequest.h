#pragma once
// The request contract between a host (the controller link) and an
// interface library. The library owns every byte of the protocol and does
// no I/O of its own; the host owns the transport, the timers, the queue and
// the retries. Records keep the field order of the 32-bit originals, with
// pointers at native width; host and library are built by one toolchain.

#include <cstdint>
#include <string_view>

namespace iflib {

struct ProtoHostServices;

// Runs a request event by event; returns the state to wait in, or
// kProtoFinished. `event` is a ProtoEvent value or the state returned last.
using ProtoStepFunction = int (*)(void* host, const ProtoHostServices* services, int event);

// Parses one reply text (the bytes between STX and ETX, station and block
// check already verified). Sets *code (0 on success); returns 1 when the
// request is complete, anything else to poll again for the next reply.
using ProtoReplyParser = int (*)(std::string_view text, void* host, const ProtoHostServices* services,
                                 int* code);

// Called after the controller acknowledged one telegram of a block send.
// Returns 1 when the transfer is complete (*code set); otherwise it has
// placed the next telegram with SetTelegram and returns 0.
using ProtoBlockSupplier = int (*)(void* host, const ProtoHostServices* services, int* code);

// One request. Fields marked "host" are filled by the host; the library
// fills the rest at build 1 and reads them back only through the services.
struct ProtoRequest {
  std::uintptr_t targetWindow = 0;             // host: receiver of the completion message
  std::uint32_t completionMessage = 0;         // host: message posted on completion
  ProtoStepFunction step = nullptr;            // library
  ProtoReplyParser replyParser = nullptr;      // library; services 2 and 3
  ProtoBlockSupplier blockSupplier = nullptr;  // library
  std::uint8_t* buffer = nullptr;              // host allocates the build-0 size
  std::uint32_t telegramLength = 0;            // library; service 13
  std::uint32_t telegramOffset = 0;            // library; service 13
  void* result = nullptr;                      // host: caller's result buffer or list
  std::uint32_t resultSize = 0;                // host: unit fixed by each request
  std::uint8_t flags = 0;                      // library: ProtoFlag bits
  std::uint8_t kind = 0;                       // host: ProtoKind
  std::uint8_t station = 0;                    // host: controller station (bus address)
  std::uint8_t replyStation = 0;               // library via service 12
  std::uint32_t timeoutMs = 0;                 // library; service 8
};

// Bits of ProtoRequest::flags.
namespace ProtoFlag {
inline constexpr std::uint8_t kReplyExpected = 0x01;
inline constexpr std::uint8_t kBlockSend = 0x02;
inline constexpr std::uint8_t kWaitAfterFinalAck = 0x04;
inline constexpr std::uint8_t kWaitAfterNakReason = 0x08;
inline constexpr std::uint8_t kWaiting = 0x10;
}  // namespace ProtoFlag

// Values of ProtoRequest::kind.
namespace ProtoKind {
inline constexpr std::uint8_t kOneShot = 0;
inline constexpr std::uint8_t kCyclic = 1;
inline constexpr std::uint8_t kCancelled = 2;
inline constexpr std::uint8_t kNotifyOnErrorOnly = 3;
inline constexpr std::uint8_t kOneShotAlt = 4;
}  // namespace ProtoKind

// Events a step function receives besides its own states (4 and above).
namespace ProtoEvent {
inline constexpr int kTimerExpired = 0;
inline constexpr int kOverflow = 1;  // receive overflow or transport error
inline constexpr int kIdle = 2;      // host's idle value, never passed
inline constexpr int kStart = 3;     // start of the request, also on a retry
}  // namespace ProtoEvent

inline constexpr int kProtoFinished = -1;

// Modes of ExpectReceive.
namespace ProtoReceive {
inline constexpr int kArm = 1;
inline constexpr int kArmAndTest = 2;  // complete at once if already satisfied
inline constexpr int kClearAndArm = 4;
}  // namespace ProtoReceive

}  // namespace iflib
