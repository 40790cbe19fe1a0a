#pragma once
// Packets from one program of the suite to a window of another, in place of
// WM_COPYDATA: a receiving window opens a local socket in the user's runtime
// folder (mode 0700, so only the same user reaches it), named by a 32-bit
// handle that goes on the other program's command line ("/handle:%lx"), or
// by a title for windows found by title. A packet is {dwData, bytes}; the
// sender waits until the receiver has taken it, as SendMessage does.
//
// Wire: dwData (u32, little-endian), byte count (u32, little-endian), the
// bytes; the receiver answers one byte when it has taken the packet. A
// sender keeps its connection to a receiver for the packets that follow,
// one at a time: the next goes only after the answer to the last.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::copydata {

struct Packet {
  std::uint32_t dwData = 0;
  std::string bytes;
  pid_t senderPid = 0;  // from the socket's peer credentials, never from the packet
};

// Longer packets are refused whole (the sender sees kFailed).
inline constexpr std::size_t kMaxPacketBytes = 4u << 20;
inline constexpr std::size_t kMaxTitleChars = 48;
inline constexpr int kSendTimeoutMs = 10000;

enum class SendResult {
  Delivered,
  NoReceiver,  // nothing listens under that handle or title
  Failed,      // the receiver went away, refused the packet or did not answer in time
};

// The folder of the sockets: $XDG_RUNTIME_DIR/zandrel-suite, or
// /tmp/zandrel-suite-<uid> without it; created with mode 0700. Empty when it
// cannot be made or is not a folder of this user's alone (then nothing is
// sent or received).
std::string runtimeFolder();
std::string handlePath(std::uint32_t handle);
// A title becomes hexadecimal text, so any title is one plain file name.
std::string titlePath(std::string_view title);

SendResult Send(std::uint32_t handle, std::uint32_t dwData, std::string_view bytes,
                int timeoutMs = kSendTimeoutMs);
SendResult SendToTitle(std::string_view title, std::uint32_t dwData, std::string_view bytes,
                       int timeoutMs = kSendTimeoutMs);
// FindWindow by title: true when a receiver listens under it.
bool TitleExists(std::string_view title);

// The process that listens under a handle or title (from the socket's peer
// credentials), 0 when nothing listens there. A receiver that wants answers
// only from the window it asked compares this with Packet::senderPid.
pid_t ReceiverProcess(std::uint32_t handle);
pid_t ReceiverProcessOfTitle(std::string_view title);

}  // namespace platform::copydata
