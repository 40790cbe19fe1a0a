/*
 * Builds the archive in two strings that grow side by side: each added entry puts its local
 * header, name and deflated data into archive_ and a matching central record into directory_.
 * Finishing joins the two and closes them with the end record. The central record stores where its
 * local header starts, so nothing may be inserted into archive_ before that point later. Sizes,
 * offsets and counts are checked against the 32-bit and 16-bit fields they go into.
 */
#include "nc/core/ZipWriter.h"

#include <algorithm>
#include <ctime>
#include <limits>

namespace nc {
namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint16_t kVersionNeeded = 20;             // deflate
constexpr std::uint16_t kVersionMadeBy = (3 << 8) | 20;  // Unix
constexpr std::uint16_t kMethodDeflate = 8;
constexpr std::uint16_t kFlagMaximum = 0x0002;  // deflated at the highest level
constexpr std::uint16_t kFlagUtf8 = 0x0800;     // the name is UTF-8
// The Unix mode sits in the high 16 bits: octal 0100644, a regular file with rw-r--r--, is 0x81A4
// and becomes 0x81A40000.
constexpr std::uint32_t kRegularFileAttributes = 0100644u << 16;
// Negative window bits make zlib write bare deflate data without its own header and trailer; the
// ZIP headers carry the checksum instead.
constexpr int kRawDeflateWindowBits = -15;
constexpr int kMemoryLevel = 8;
constexpr std::uint32_t kMaxField = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kMaxEntries = std::numeric_limits<std::uint16_t>::max();

void put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
// Low half first, and low byte first within it: 0x04034b50 is written as 50 4b 03 04.
void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// The archive's time fields hold local time in two-second steps.
void dosTime(long long mtime, std::uint16_t& time, std::uint16_t& date) {
  time = 0;
  date = (1 << 5) | 1;  // 1980-01-01
  const std::time_t t = static_cast<std::time_t>(mtime);
  std::tm tm{};
  // A missing time, a failed conversion or a year before 1980, which the seven year bits counted
  // from 1980 cannot express, keeps the default date.
  if (mtime <= 0 || ::localtime_r(&t, &tm) == nullptr || tm.tm_year < 80) return;
  // Hours take five bits, minutes six, halved seconds five: 13:45:31 gives 26624 + 1440 + 15 =
  // 28079, which reads back as 13:45:30.
  time = static_cast<std::uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  // Years count from 1980 and months from 1: 17 May 2024 gives 22528 + 160 + 17 = 22705.
  date = static_cast<std::uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
}

bool plainAscii(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

ZipWriter::ZipWriter(int level) : level_(level) {
  ready_ = deflateInit2(&stream_, level_, Z_DEFLATED, kRawDeflateWindowBits, kMemoryLevel,
                        Z_DEFAULT_STRATEGY) == Z_OK;
}

ZipWriter::~ZipWriter() {
  if (ready_) deflateEnd(&stream_);
}

bool ZipWriter::deflateEntry(std::string_view bytes, std::uint32_t& packedSize) {
  // The reset also sets total_out back to zero, so below it counts this entry alone.
  if (deflateReset(&stream_) != Z_OK) return false;
  const std::size_t start = archive_.size();
  // The bound leaves room for the worst case, so a single deflate call with Z_FINISH can end the
  // stream. Growing the string may move its buffer, hence next_out is taken afterwards.
  archive_.resize(start + deflateBound(&stream_, static_cast<uLong>(bytes.size())));
  stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream_.avail_in = static_cast<uInt>(bytes.size());
  stream_.next_out = reinterpret_cast<Bytef*>(archive_.data() + start);
  stream_.avail_out = static_cast<uInt>(archive_.size() - start);
  const int result = deflate(&stream_, Z_FINISH);
  archive_.resize(start + stream_.total_out);
  if (result != Z_STREAM_END || stream_.total_out > kMaxField) return false;
  packedSize = static_cast<std::uint32_t>(stream_.total_out);
  return true;
}

bool ZipWriter::add(std::string_view name, std::string_view bytes, long long mtime) {
  if (!ready_ || bytes.size() > kMaxField || name.size() > 0xFFFF || entries_ >= kMaxEntries ||
      archive_.size() > kMaxField)
    return false;
  const auto offset = static_cast<std::uint32_t>(archive_.size());
  // The checksum covers the bytes before compression; the inner call returns zlib's start value.
  const auto crc = static_cast<std::uint32_t>(crc32(
      crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
  const std::uint16_t flags = kFlagMaximum | (plainAscii(name) ? 0 : kFlagUtf8);
  std::uint16_t time = 0;
  std::uint16_t date = 0;
  dosTime(mtime, time, date);
  const auto size = static_cast<std::uint32_t>(bytes.size());
  // The local header's sizes are filled in once the entry is deflated.
  put32(archive_, kLocalSignature);
  put16(archive_, kVersionNeeded);
  put16(archive_, flags);
  put16(archive_, kMethodDeflate);
  put16(archive_, time);
  put16(archive_, date);
  put32(archive_, crc);
  // A position, not a pointer, because archive_ is reallocated as it grows. Four bytes later
  // replace four, so nothing behind them shifts.
  const std::size_t sizesAt = archive_.size();
  put32(archive_, 0);
  put32(archive_, size);
  put16(archive_, static_cast<std::uint32_t>(name.size()));
  put16(archive_, 0);
  archive_.append(name);
  std::uint32_t packed = 0;
  if (!deflateEntry(bytes, packed)) return false;
  std::string sizes;
  put32(sizes, packed);
  archive_.replace(sizesAt, 4, sizes);

  put32(directory_, kCentralSignature);
  put16(directory_, kVersionMadeBy);
  put16(directory_, kVersionNeeded);
  put16(directory_, flags);
  put16(directory_, kMethodDeflate);
  put16(directory_, time);
  put16(directory_, date);
  put32(directory_, crc);
  put32(directory_, packed);
  put32(directory_, size);
  put16(directory_, static_cast<std::uint32_t>(name.size()));
  put16(directory_, 0);  // extra field
  put16(directory_, 0);  // comment
  put16(directory_, 0);  // disk
  put16(directory_, 0);  // internal attributes
  put32(directory_, kRegularFileAttributes);
  put32(directory_, offset);
  directory_.append(name);
  ++entries_;
  return true;
}

bool ZipWriter::finish(std::string& archive) {
  if (!ready_ || archive_.size() > kMaxField || directory_.size() > kMaxField) return false;
  const auto directoryAt = static_cast<std::uint32_t>(archive_.size());
  archive_ += directory_;
  put32(archive_, kEndSignature);
  put16(archive_, 0);
  put16(archive_, 0);
  // The count appears twice, for this disk and for the whole archive, which are the same in a
  // single-file archive.
  put16(archive_, entries_);
  put16(archive_, entries_);
  put32(archive_, static_cast<std::uint32_t>(directory_.size()));
  put32(archive_, directoryAt);
  put16(archive_, 0);
  archive = std::move(archive_);
  // A moved-from string has unspecified content, so it is cleared explicitly.
  archive_.clear();
  directory_.clear();
  entries_ = 0;
  return true;
}

}  // namespace nc
