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
