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

// Statement parser.
inline constexpr long kMaxRepeatRounds = 32767;     // ^[ and ^{ without a count
inline constexpr std::size_t kMaxMarkerChars = 20;  // text of ^&"..." and ^#"..."
inline constexpr int kProgressEveryLines = 10;      // progress text on line numbers divisible by it
// Our own: sub-rules, groups and nested statements deeper than this are a rule
// defect (a rule that calls itself without reading input), not a stack overflow.
inline constexpr int kMaxRuleDepth = 200;

// R-parameters and switch tables.
inline constexpr std::size_t kRParamLineChars = 1024;  // read buffer of the ".fhr" lines
inline constexpr std::size_t kMaxSwitchTables = 5;
inline constexpr long kMaxRParamIndex = 65535;  // the index is stored as 16 bits

// Messages.
// The module's own version text (its string 102): banner, error file head
// and the CompilerVersion property.
inline constexpr char kCompilerVersionText[] = "KVX - Compiler,  Version 5.10 / 09.07.2004";
inline constexpr std::size_t kMaxMessageChars = 255;
inline constexpr std::size_t kFatalExcerptChars = 15;

// How long the end of the process waits for compiles still running after
// their client let go (they are asked to stop first).
inline constexpr int kCompileThreadExitWaitMs = 5000;

}  // namespace compiler
