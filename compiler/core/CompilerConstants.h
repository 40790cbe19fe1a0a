#pragma once
// Limits of the NC compiler module, in bytes unless the name says otherwise.

#include <cstddef>

namespace compiler {

// Syntax tables.
inline constexpr std::size_t kMaxDefinitionBytes = 129999;  // definition text
inline constexpr std::size_t kBuilderBufferBytes = 130020;  // text read into its end
inline constexpr std::size_t kMaxTableBytes = 130000;       // table file
inline constexpr std::size_t kTableHeaderBytes = 3;         // u16 S + one 0 byte
inline constexpr std::size_t kMaxListNames = 20;            // per list r, v, n, e
inline constexpr std::size_t kIndexEntries = 256;           // first-byte index
inline constexpr unsigned kNoIndex = 0xFFFF;
inline constexpr unsigned kMaxOffset = 0xFFFF;  // u16 offsets and counts
inline constexpr unsigned char kTableEndMark = 4;
inline constexpr unsigned char kDefaultStatementByte = 0xB6;
inline constexpr char kDefaultStatementName[] =
    "\xB6"
    "01";
inline constexpr std::size_t kBuilderExcerptChars = 20;

// Source text.
inline constexpr std::size_t kSourceLineReserve = 100;  // line entries
inline constexpr std::size_t kSourceGrowStep = 4096;    // buffer growth of defines
// Ceiling of the source buffer as defines grow it; beyond it message 228.
inline constexpr std::size_t kMaxSourceBytes = 16 * 1024 * 1024;

// Code generator.
inline constexpr std::size_t kCodeReserve = 32020;
inline constexpr std::size_t kCodeReserveNoCode = 520;
inline constexpr std::size_t kCodeFileGroup = 7;  // code bytes per armour group

// Messages.
inline constexpr std::size_t kMaxMessageChars = 255;
inline constexpr std::size_t kFatalExcerptChars = 15;

}  // namespace compiler
