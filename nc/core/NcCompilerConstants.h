#pragma once
// The NC side's numbers for the compiler module: the messages its event
// sink sends to the NC editor view, and the texts it shows.

#include <cstdint>

namespace nc::compilerclient {

inline constexpr std::uint32_t kTextMessage = 0x401;    // WM_NC_COMPILER_TEXT, sent; wParam: const char*
inline constexpr std::uint32_t kOutputMessage = 0x402;  // WM_NC_COMPILER_OUTPUT, sent; wParam: const char*
inline constexpr std::uint32_t kResultMessage = 0x403;  // WM_NC_COMPILER_RESULT, posted; lParam: result

inline constexpr int kCompilerUnavailableText = 6102;

// Compiler languages by the user-interface prefix.
inline constexpr std::int32_t kGerman = 7;
inline constexpr std::int32_t kEnglish = 9;

}  // namespace nc::compilerclient

// Compiling from the NC editor: its messages, texts and the trace packets.
namespace nc::compile {

inline constexpr std::uint32_t kCompileDone = 0x662;  // WM_NC_COMPILE_DONE; wParam 1, lParam: errors
inline constexpr std::uint32_t kNoArchive = static_cast<std::uint32_t>(-1);  // lParam: no archive step

// The compiler's table comes from the program's folder ("/o"); a program
// without a version text in its syntax definition is checked first.
inline constexpr const char* kAppPathTable = "def.pro";
inline constexpr const char* kDefProOption = "/defpro";

// CompileWithDefPro beside 0 (started) and -1 (the save failed): bits.
namespace DefProResult {
inline constexpr int kStarted = 0;
inline constexpr int kSaveFailed = -1;
inline constexpr int kCheckFailed = 1;     // the program check found errors
inline constexpr int kNeedsAttention = 2;  // definitions were added or changed their kind
}  // namespace DefProResult

// Texts (warnings and messages).
inline constexpr int kTextNotAdded = 6005;     // a definition could not be added
inline constexpr int kTextCheckFailed = 6011;  // the program check found errors
inline constexpr int kTextAttention = 6012;    // definitions need attention
inline constexpr int kTextBusy = 6109;         // a compile runs
inline constexpr int kTextNotDeleted = 6110;   // %s %s: code file and archive

inline constexpr const char* kSeparatorLine = "------------";

// Trace packets to an outside window found by title.
inline constexpr const char* kTraceTitle = "KvxDebugView";
inline constexpr std::uint32_t kTraceData = 0x03024864;
// A trace never holds up the editor for long (our own).
inline constexpr int kTraceTimeoutMs = 500;
inline constexpr const char* kTraceFinished = "****** Compiler finished";
inline constexpr const char* kTraceFinishedWithError = "****** Compiler finished with Error";

}  // namespace nc::compile

namespace nc::archive {
inline constexpr int kTextNotPacked = 6111;     // %s %d: program, result
inline constexpr int kTextNoFileStatus = 6124;  // %s: file name
inline constexpr int kTextDoesNotFit = 6125;    // %s: program
}  // namespace nc::archive
