#pragma once
// Times and sizes of the serial library's requests.

#include <cstdint>

namespace iflib::selvar {

inline constexpr std::uint32_t kWaitAfterAckMs = 3000;    // controller restarts / digests
inline constexpr std::uint32_t kPresenceTimeoutMs = 100;  // absent station answers nothing
inline constexpr std::uint32_t kDefaultTimeoutMs = 10000;
inline constexpr std::uint32_t kBaudChangeTimeoutMs = 500;
inline constexpr std::uint32_t kMonitorTimeoutMs = 30000;

inline constexpr std::uint32_t kNakReasonChars = 4;     // NAK + 4 hex characters
inline constexpr std::uint32_t kStatusHeaderChars = 3;  // reply chars before the status pairs
inline constexpr std::uint32_t kStatusFlagEntries = 4;
inline constexpr std::uint32_t kStatusFlagEntryBytes = 4;
inline constexpr std::uint32_t kStatusOverheadBytes = 2 + kStatusFlagEntries * kStatusFlagEntryBytes;
inline constexpr std::uint32_t kEchoChars = 2;  // command letters echoed in replies
inline constexpr std::uint32_t kNcLineEntryChars = 4;

}  // namespace iflib::selvar

namespace iflib::selvar {

// The recording exchange carries at most four channels.
inline constexpr std::uint32_t kMaxRecordingChannels = 4;
inline constexpr std::uint32_t kRecordingTelegramAt = 104;

}  // namespace iflib::selvar

namespace iflib::selvar {

inline constexpr std::uint32_t kDefinitionTimeoutMs = 30000;

}  // namespace iflib::selvar

namespace iflib::selvar {

// Modes of the curve send: which curves travel and in which telegram.
namespace CurveSendMode {
inline constexpr int kAll = 0;                // curves 1 to count, with their definitions ("kd")
inline constexpr int kOne = 1;                // only the curve numbered count, with its definition
inline constexpr int kAllPoints = 2;          // curves 1 to count, points only ("kp")
inline constexpr int kOnePoints = 3;          // only the curve numbered count, points only
inline constexpr int kAllWithoutWaiting = 4;  // as kAll, without waiting after the acknowledgement
inline constexpr int kLast = kAllWithoutWaiting;
}  // namespace CurveSendMode

}  // namespace iflib::selvar
