/*
 * Turns the bus table, held as a header and a text part, into S-record text and back. Writing
 * copies both parts into one image, makes the header big-endian and cuts the image into records of
 * 16 data bytes. Reading joins the data bytes of the records in file order, without using their
 * addresses for placement, checks the image while it is still big-endian and then swaps the header
 * to host order. One swap routine serves both directions.
 */
#include "records/CSRecordCodec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

#include "platform/fs/Fs.h"
#include "records/BusTabelle.h"

namespace {

using fieldbus::kBusHeaderBytes;
using fieldbus::kBusTableBytes;
using fieldbus::kBusTextBytes;

constexpr const char* kHeaderRecord = "S0030000FC";
constexpr const char* kEndRecord = "S804000000FB";
// Count 08 covers three address bytes, four data bytes and the checksum. The bytes before the
// checksum add up to 0x40E, and the complement of the low byte 0E is F1.
constexpr const char* kEmptyTableRecord = "S2080A0000FFFFFFFFF1";
constexpr const char* kSRecordLineEnd = "\r\n";
constexpr std::size_t kBusTypeByte = 6;
constexpr std::size_t kBlockTotalByte = 10;
constexpr std::uint8_t kCanOpen = 1;

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Values of the hexadecimal digits in either case; -1 for any other byte.
constexpr std::array<std::int8_t, 256> kDigitValues = [] {
  std::array<std::int8_t, 256> t{};
  t.fill(-1);
  for (int i = 0; i < 10; ++i) t['0' + i] = static_cast<std::int8_t>(i);
  for (int i = 0; i < 6; ++i) {
    t['A' + i] = static_cast<std::int8_t>(10 + i);
    t['a' + i] = static_cast<std::int8_t>(10 + i);
  }
  return t;
}();

// Without the cast a byte above 127 could become a negative index where char is signed.
int digitValue(char c) { return kDigitValues[static_cast<unsigned char>(c)]; }

// Two digits at `pos` to a byte: 0, or the digit error (1 the text ends
// inside the pair, 2 no hexadecimal digit).
int readByte(std::string_view text, std::size_t pos, std::uint8_t& value) {
  // Tested before either digit is read, so a lone last digit counts as truncated. "7F" gives 7 *
  // 16 + 15 = 127.
  if (pos + 2 > text.size()) return SRecordError::kTruncated;
  const int hi = digitValue(text[pos]);
  const int lo = digitValue(text[pos + 1]);
  if (hi < 0 || lo < 0) return SRecordError::kBadDigit;
  value = static_cast<std::uint8_t>(hi * 16 + lo);
  return 0;
}

// Reversing twice restores the bytes, so the same call converts to and from big-endian on a
// little-endian host.
void swapBytes(std::uint8_t* at, std::size_t width) { std::reverse(at, at + width); }

// Address bytes of the record types that carry data; 0 for those that do
// not, -1 for a type no S-record has.
int addressBytes(char type) {
  switch (type) {
    case '1':
      return 2;
    case '2':
      return 3;
    case '3':
      return 4;
    case '0':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
      return 0;
    default:
      return -1;
  }
}

// Writes `value` as `digits` upper-case hexadecimal digits at `out`.
char* putHex(char* out, std::uint32_t value, int digits) {
  // Filling from the right yields the leading zeros by itself and drops bits beyond the requested
  // digits. No closing zero is written; the returned position lets calls follow on.
  for (int i = digits - 1; i >= 0; --i, value >>= 4) out[i] = kHexDigits[value & 0xF];
  return out + digits;
}

// The local buffer holds a record of 16 data bytes, so n must not exceed that.
void appendDataRecord(std::string& text, std::uint32_t address, const std::uint8_t* bytes, std::size_t n) {
  static_assert(CSRecordCodec::kDataPerRecord == 16);
  char record[12 + 2 * 16 + 2];  // S2, count, address, data, checksum, CR LF
  // Three address bytes and the checksum are counted with the data: 16 data bytes give 20, written
  // as 14.
  const auto count = static_cast<std::uint8_t>(n + 4);
  unsigned sum = count + ((address >> 16) & 0xFF) + ((address >> 8) & 0xFF) + (address & 0xFF);
  char* p = record;
  *p++ = 'S';
  *p++ = '2';
  p = putHex(p, count, 2);
  p = putHex(p, address, 6);
  for (std::size_t i = 0; i < n; ++i) {
    p = putHex(p, bytes[i], 2);
    sum += bytes[i];
  }
  // The checksum is the complement of the low byte of the sum, which has to be complete by now.
  p = putHex(p, static_cast<std::uint8_t>(~sum), 2);
  *p++ = '\r';
  *p++ = '\n';
  text.append(record, static_cast<std::size_t>(p - record));
}

bool isEmptyTableMarker(const std::uint8_t* image) {
  return image[0] == 0xFF && image[1] == 0xFF && image[2] == 0xFF && image[3] == 0xFF;
}

}  // namespace

// Works in place on all 756 header bytes.
void CSRecordCodec::SwapTableByteOrder(std::uint8_t* header) const {
  // Bytes 6 and 8 to 10 are single bytes, so this works in either byte order: 2 receive and 1
  // transmit block give 3.
  if (header[kBusTypeByte] == kCanOpen)
    header[kBlockTotalByte] = static_cast<std::uint8_t>(header[8] + header[9]);
  for (const fieldbus::SwappedField& f : fieldbus::kSwappedFields) swapBytes(header + f.offset, f.width);
}

std::string CSRecordCodec::EncodeFileText(const std::uint8_t* header, const std::uint8_t* data) const {
  std::string text;
  text.reserve(kTextBytes);
  text.append(kHeaderRecord).append(kSRecordLineEnd);
  std::uint32_t hostLength = 0;
  std::memcpy(&hostLength, header, sizeof hostLength);
  // Zero reads the same in both byte orders. A table without a header length is written as the
  // four-byte empty marker, and data is not read.
  if (hostLength == 0) return text + kEmptyTableRecord + kSRecordLineEnd + kEndRecord + kSRecordLineEnd;
  std::vector<std::uint8_t> image(kBusTableBytes, 0);
  std::memcpy(image.data(), header, kBusHeaderBytes);
  // Swaps the copy, so the caller's header keeps its host numbers.
  SwapTableByteOrder(image.data());
  std::memcpy(image.data() + kBusHeaderBytes, data, kBusTextBytes);
  // 2996 bytes make 187 full records and a last one of 4 bytes.
  for (std::size_t at = 0; at < image.size(); at += kDataPerRecord) {
    const std::size_t n = std::min(kDataPerRecord, image.size() - at);
    appendDataRecord(text, kImageAddress + static_cast<std::uint32_t>(at), image.data() + at, n);
  }
  text += std::string(kEndRecord) + kSRecordLineEnd;
  // WriteBusTableFile takes the empty string as the sign of an overlong text and leaves the file
  // alone.
  return text.size() > kTextBytes ? std::string() : text;
}

int CSRecordCodec::WriteBusTableFile(const std::string& path, const std::uint8_t* header,
                                     const std::uint8_t* data) const {
  const std::string text = EncodeFileText(header, data);
  if (text.empty()) return SRecordFileResult::kTextTooLong;
  return platform::fs::writeAtomic(path, text) == 0 ? SRecordFileResult::kOk
                                                    : SRecordFileResult::kCannotCreate;
}

int CSRecordCodec::ReadBusTableFile(const std::string& path, std::uint8_t* header, std::uint8_t* data) const {
  std::string text;
  try {
    if (platform::fs::readFile(path, text) != 0) return SRecordFileResult::kCannotOpen;
    // Starts as zeros, so bytes the records do not supply read as zero. An empty file therefore
    // fails the test of the first text byte below.
    std::vector<std::uint8_t> image(kTextBytes, 0);
    std::size_t count = 0;
    int result = SRecordFileResult::kOk;
    if (DecodeRecords(text, image.data(), count, image.size()) != 0) {
      result = SRecordFileResult::kDamaged;
    } else if (isEmptyTableMarker(image.data())) {
      // A file with just the marker has a zero first text byte, so this case has to come before
      // that test. Clearing the four bytes gives header length 0, meaning no table.
      std::fill_n(image.begin(), 4, 0);
    } else if (image[kBusHeaderBytes] == 0 || image[kBusHeaderBytes] > 254) {
      result = SRecordFileResult::kBadFirstDataByte;
    } else if (!(image[0] == 0x00 && image[1] == 0x00 && image[2] == 0x02 && image[3] == 0xF4)) {
      // The expected bytes 00 00 02 F4 are 2 * 256 + 244 = 756 in big-endian order, so this test
      // has to run before the swap.
      result = SRecordFileResult::kBadHeaderLength;
    }
    // A rejected file hands back zeros, not a half-decoded table. When the file cannot be read,
    // the caller's buffers are left untouched.
    if (result != SRecordFileResult::kOk) std::fill(image.begin(), image.end(), 0);
    std::memcpy(header, image.data(), kBusHeaderBytes);
    std::memcpy(data, image.data() + kBusHeaderBytes, kBusTextBytes);
    if (result == SRecordFileResult::kOk) SwapTableByteOrder(header);
    return result;
  } catch (const std::bad_alloc&) {
    return SRecordFileResult::kNoMemory;
  }
}

int CSRecordCodec::DecodeRecords(std::string_view text, std::uint8_t* out, std::size_t& count,
                                 std::size_t room) const {
  count = 0;
  if (text.empty() || text[0] != 'S') return 0;
  std::size_t pos = 0;
  while (pos != std::string_view::npos) {
    // "S" is no hexadecimal digit, so the next one starts a new record. Line ends stay attached to
    // the record before and are not read, as its count says where it stops.
    const std::size_t next = text.find('S', pos + 1);
    const std::string_view record = text.substr(pos, next == std::string_view::npos ? next : next - pos);
    std::size_t n = 0;
    if (const int error = DecodeRecord(record, out + count, n, room - count); error != 0) {
      // Bytes of earlier records may already be in out; a count of 0 tells the caller not to use
      // them.
      count = 0;
      return error;
    }
    count += n;
    pos = next;
  }
  return 0;
}

// One record (up to the next "S"); its data bytes go to `out`.
int CSRecordCodec::DecodeRecord(std::string_view record, std::uint8_t* out, std::size_t& count,
                                std::size_t room) const {
  count = 0;
  if (record.empty() || record[0] != 'S') return SRecordError::kNotARecord;
  const int addressLength = addressBytes(record.size() > 1 ? record[1] : '\0');
  if (addressLength < 0) return SRecordError::kNotARecord;
  if (addressLength == 0) return 0;  // header, count and end records carry no data
  std::uint8_t byte = 0;
  unsigned sum = 0;
  std::size_t pos = 2;
  // Takes the count byte and the address, four bytes for an S2 record, which leaves pos at 10, the
  // first data digit. The address enters just the sum.
  for (int i = 0; i < 1 + addressLength; ++i, pos += 2) {
    if (const int e = readByte(record, pos, byte); e != 0) return SRecordError::kInCountOrAddress + e;
    sum += byte;
  }
  std::uint8_t recordCount = 0;
  readByte(record, 2, recordCount);  // read without error above
  // Keeps the unsigned subtraction below from wrapping: an S2 record with count 3 would give -1.
  // Count 8 gives 8 - 3 - 1 = 4 data bytes.
  if (recordCount < addressLength + 1) return SRecordError::kCountTooSmall;
  const std::size_t dataLength = recordCount - addressLength - 1u;
  if (dataLength > room) return SRecordError::kNoRoom;
  for (std::size_t i = 0; i < dataLength; ++i, pos += 2) {
    if (const int e = readByte(record, pos, out[i]); e != 0) return e;
    sum += out[i];
  }
  if (const int e = readByte(record, pos, byte); e != 0) return e;
  // Sum and checksum must complement each other: 0E and F1 give FF.
  if ((byte ^ (sum & 0xFF)) != 0xFF) return SRecordError::kBadChecksum;
  // Set just after the checksum has matched, so a failed record reports no bytes although some
  // were written to out.
  count = dataLength;
  return 0;
}
