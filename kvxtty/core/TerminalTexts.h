#pragma once
// The terminal's own texts by number: German 7000 to 7017 and 8000 to 8006,
// English at the same numbers plus 2000, and the captions of its boxes. The
// words for a port that does not open keep the numbers every program gives
// them (10070 to 10078, English plus 2000).

#include <string>

namespace kvxtty {

namespace TextId {
inline constexpr int kFileError = 7000;
inline constexpr int kTimeout = 7001;
inline constexpr int kWrongAnswer = 7002;
inline constexpr int kNoTimer = 7003;
inline constexpr int kPortNotOpened = 7004;
inline constexpr int kLineError = 7005;
inline constexpr int kAddressRange = 7006;
inline constexpr int kMonitorNotStarted = 7007;
inline constexpr int kConvertRecords = 7008;
inline constexpr int kConvertFailed = 7009;
inline constexpr int kBinaryTooLarge = 7010;
inline constexpr int kMonitorScriptFailed = 7011;
inline constexpr int kScriptError = 7012;
inline constexpr int kFlashNotErased = 7013;
inline constexpr int kConnectionLost = 7014;
inline constexpr int kMonitorInactive = 7015;
inline constexpr int kPortClosed = 7016;
inline constexpr int kHelpMissing = 7017;
inline constexpr int kSent = 8000;
inline constexpr int kFetched = 8001;
inline constexpr int kRangeLabel = 8002;
inline constexpr int kProgressText = 8003;
inline constexpr int kWaitForErase = 8004;
inline constexpr int kConverted = 8005;
inline constexpr int kProgressCaption = 8006;
}  // namespace TextId

inline constexpr int kEnglishOffset = 2000;
inline constexpr const char* kCaption = "KVX Terminal";
inline constexpr const char* kErrorCaption = "KVX Terminal: ERROR";
inline constexpr const char* kWrongCommandText = "Script:Wrong Command";

// The text of an id with its language offset already added (7000 German,
// 9000 English); "" for an unknown id.
std::string TerminalText(int id);

}  // namespace kvxtty
