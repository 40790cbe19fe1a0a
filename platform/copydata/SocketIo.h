#pragma once
// Socket helpers shared by the sending and the receiving side of copydata.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::copydata {

inline constexpr char kAck = 1;
inline constexpr std::size_t kPacketHeaderBytes = 8;
// How long a sender looks for the answer before it waits for it asleep: a
// receiver whose thread is free answers well within this.
inline constexpr int kAnswerLookMicros = 100;

// A connected stream socket (close-on-exec), or -1.
int ConnectTo(const std::string& path);
// Writes everything, without SIGPIPE; false on any failure.
bool WriteAll(int fd, std::string_view bytes);
void AppendU32(std::string& out, std::uint32_t value);
std::uint32_t ReadU32(const char* at);

}  // namespace platform::copydata
