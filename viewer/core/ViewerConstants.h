#pragma once
// Limits and fixed values of the recording viewer's logic, with their units.

#include <cstddef>
#include <cstdint>

namespace viewer {

// 2^63: a double from here on, or below its negative, fits no 64-bit integer.
inline constexpr double kTwoTo63 = 9223372036854775808.0;

// Formula compiler: deepest term level and operations per level.
inline constexpr int kMaxNestingLevel = 20;
inline constexpr int kMaxColumnsPerLevel = 50;
// Guard against stack exhaustion while classifying absurdly nested texts;
// far beyond anything the nesting limit lets through.
inline constexpr int kMaxClassifierDepth = 1000;
// What "/" gives when the division fails, instead of raising.
inline constexpr double kDivisionFailValue = 1.7E308;

// Curve defaults.
inline constexpr const char* kDefaultAnzeigeformat = "EF10.3";
inline constexpr std::uint32_t kSilverColour = 0x00C0C0C0;  // 0x00BBGGRR

// Binary recording file (.GRF), sizes in bytes.
inline constexpr std::size_t kGrfSignatureSize = 10;
inline constexpr std::size_t kGrfHeaderSize = 125;
inline constexpr std::size_t kGrfDescriptionOffset = 25;
inline constexpr std::size_t kGrfDescriptionMaxChars = 99;
inline constexpr std::size_t kGrfChannelRecordSize = 33;
inline constexpr std::size_t kGrfUnitSize = 10;
inline constexpr std::size_t kGrfNameSize = 18;
inline constexpr std::size_t kReal48Size = 6;
inline constexpr std::size_t kGrfIntValueSize = 4;
inline constexpr int kGrfMaxChannels = 255;
// Values read or written at a time: small enough for the processor's cache.
inline constexpr std::size_t kGrfPieceValues = 1 << 15;

// Text recording file (.GRA): column width of names, units and values.
inline constexpr int kGraColumnWidth = 30;
inline constexpr int kGraDefaultWidth = 10;
inline constexpr int kGraDefaultDecimals = 3;
// Bytes read at a time: a file is never held whole.
inline constexpr std::size_t kGraReadPieceBytes = std::size_t{1} << 20;

// Chart norming: padding of a range on each side, and the least share the
// smaller side of a zero-including range keeps of the larger one.
inline constexpr double kRangePadShare = 0.1;
inline constexpr double kZeroSideShare = 0.3;

// Chart and legend: curve symbols, their legend pictures, the symbols shown
// per curve across the visible x range in black and white.
inline constexpr int kSymbolSizePx = 10;
inline constexpr int kLegendSymbolPicturePx = 11;
// From this many values of a recording on, the chart's values of its stored
// curves are computed on several threads.
inline constexpr std::size_t kParallelValues = 1'000'000;
inline constexpr int kSymbolShapes = 10;
inline constexpr int kSymbolsPerCurve = 6;

// Legend grid: column kinds of one curve group and their default widths.
inline constexpr int kLegendKinds = 10;
inline constexpr int kLegendTextPaddingPx = 5;
inline constexpr int kLegendSeparatorPx = 2;

// Cursor keys: samples per step with Ctrl held.
inline constexpr int kCursorBigStep = 10;

// Curve value texts: the widest "EF" format still formatted as written.
inline constexpr int kMaxFormatWidth = 100;
inline constexpr int kMaxFormatDecimals = 50;

}  // namespace viewer

namespace viewer {

// Table export: dBase III header and block size, numeric field width and
// decimals, field names; rows are handed to the file in chunks of this size.
inline constexpr char kDbfVersion = 0x03;
inline constexpr std::size_t kDbfBlockSize = 32;
inline constexpr std::size_t kDbfFieldNameChars = 10;
inline constexpr int kDbfNumberWidth = 19;
inline constexpr int kDbfNumberDecimals = 6;
inline constexpr std::size_t kExportChunkBytes = 1 << 16;

}  // namespace viewer

namespace viewer {

// Table export, Paradox: header and block sizes in bytes, where the field
// list starts, the table name's room, the number field's type and size,
// and the field names' length.
inline constexpr std::size_t kParadoxHeaderSize = 2048;
inline constexpr std::size_t kParadoxBlockSize = 2048;
inline constexpr std::size_t kParadoxBlockHeaderSize = 6;
inline constexpr std::size_t kParadoxFieldListOffset = 0x58;
inline constexpr std::size_t kParadoxTableNameSize = 79;
inline constexpr char kParadoxNumberType = 0x06;
inline constexpr std::size_t kParadoxNumberSize = 8;
inline constexpr std::size_t kParadoxFieldNameChars = 25;

}  // namespace viewer

namespace viewer {

// Our own: the most samples an automation client may make a recording hold
// (8 curves of this many take 800 MB), so that no client can make the
// viewer allocate without limit.
inline constexpr double kMaxClientSamples = 1e7;

}  // namespace viewer
