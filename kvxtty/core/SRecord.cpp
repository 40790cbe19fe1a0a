/*
 * Decodes S-records and builds a memory image from them. DecodeSRecord checks a single record and
 * yields its address and data; ScanSRecords and FillImage run it over a whole text. A caller can
 * take the address range from the scan, size the image by it and then fill it, with the image's
 * first byte standing for the lowest address.
 */
#include "kvxtty/core/SRecord.h"

#include <array>
#include <cstring>

#include "kvxtty/core/KvxTtyConstants.h"

namespace kvxtty {

namespace {

// A record with more data than a controller's record holds is refused
// (kTooMuchData), so the scan's buffer is no larger.
constexpr std::size_t kScanBufferBytes = kRecordMaxDataBytes;

// Digit values; kMissing for the characters that end a line (the text
// ended before the digit), kInvalid for everything else.
constexpr std::uint8_t kMissing = 0x40;
// Both marks lie above the low four bits, so one test with 0xF0 tells them from a digit.
constexpr std::uint8_t kInvalid = 0x80;

constexpr std::array<std::uint8_t, 256> makeDigitTable() {
  std::array<std::uint8_t, 256> t{};
  for (auto& v : t) v = kInvalid;
  for (int i = 0; i < 10; ++i) t['0' + i] = static_cast<std::uint8_t>(i);
  for (int i = 0; i < 6; ++i) {
    t['a' + i] = static_cast<std::uint8_t>(10 + i);
    t['A' + i] = static_cast<std::uint8_t>(10 + i);
  }
  t['\r'] = t['\n'] = t['\0'] = kMissing;
  return t;
}
constexpr std::array<std::uint8_t, 256> kDigit = makeDigitTable();

std::uint8_t digitAt(std::string_view s, std::size_t i) {
  return i < s.size() ? kDigit[static_cast<unsigned char>(s[i])] : kMissing;
}

// Reads the byte at digit position pos; flags |= 1 for a missing digit
// (text ended), 2 for an invalid one.
int readByte(std::string_view s, std::size_t pos, int& flags) {
  // "4G" gives 0x04 and 0x80, so flag 2 is set and 0 returned. Flags add up over several calls,
  // which lets the caller test them once.
  const std::uint8_t hi = digitAt(s, pos);
  const std::uint8_t lo = digitAt(s, pos + 1);
  if (((hi | lo) & 0xF0) == 0) return (hi << 4) | lo;
  const std::uint8_t first = (hi & 0xF0) != 0 ? hi : lo;  // the first bad digit decides
  flags |= first == kMissing ? 1 : 2;
  return 0;
}

std::size_t addressBytes(char type) {
  if (type == '1') return 2;
  if (type == '2') return 3;
  if (type == '3') return 4;
  return 0;
}

// strchr also finds the terminating NUL, so '\0', the type of a malformed record, has to be
// excluded.
bool isNoDataType(char type) { return std::strchr("056789", type) != nullptr && type != '\0'; }

int dataDigitError(int flags) {
  return (flags & 1) ? SRecordResult::kDataDigitMissing : SRecordResult::kDataDigitInvalid;
}

}  // namespace

char SRecordType(std::string_view record) {
  if (record.size() < 2 || record[0] != 'S') return '\0';
  return record[1];
}

// Returns the address, or a negative code; the wide type keeps addresses from 0x80000000 up apart
// from errors. Records without data give 0 with count 0, their digits and checksum unread. After
// an error count is 0, though out may be partly written.
long long DecodeSRecord(std::string_view s, std::uint8_t* out, std::size_t capacity, std::size_t& count) {
  count = 0;
  const char type = SRecordType(s);
  const std::size_t addrLen = addressBytes(type);
  if (addrLen == 0) return isNoDataType(type) ? 0 : SRecordResult::kUnknownType;
  int flags = 0;
  const int countByte = readByte(s, 2, flags);
  std::uint32_t address = 0;
  for (std::size_t i = 0; i < addrLen; ++i)
    address = (address << 8) | static_cast<std::uint32_t>(readByte(s, 4 + 2 * i, flags));
  // Flags 1, 2 and 3 become -17, -18 and -19, the three head digit codes.
  if (flags != 0) return -(0x10 | flags);
  if (static_cast<std::size_t>(countByte) < addrLen + 1) return SRecordResult::kHeadDigitInvalid;
  // The count byte covers address, data and checksum: an S1 record with count 0x13 holds 19 - 2 -
  // 1 = 16 data bytes.
  const std::size_t n = static_cast<std::size_t>(countByte) - addrLen - 1;
  if (n > capacity) return SRecordResult::kTooMuchData;
  unsigned sum = static_cast<unsigned>(countByte);
  for (std::size_t i = 0; i < addrLen; ++i) sum += (address >> (8 * i)) & 0xFF;
  const std::size_t dataPos = 4 + 2 * addrLen;
  for (std::size_t i = 0; i < n; ++i) {
    const int b = readByte(s, dataPos + 2 * i, flags);
    if (flags != 0) return dataDigitError(flags);
    out[i] = static_cast<std::uint8_t>(b);
    sum += static_cast<unsigned>(b);
  }
  const int check = readByte(s, dataPos + 2 * n, flags);
  if (flags != 0) return dataDigitError(flags);
  // The checksum is the complement of the sum's low byte. For S1051000AA55EB the sum is 0x114, and
  // 0x14 ^ 0xEB = 0xFF.
  if (((sum & 0xFF) ^ static_cast<unsigned>(check)) != 0xFF) return SRecordResult::kChecksumWrong;
  count = n;
  return address;
}

// A bad record does not stop the scan; the first error is returned. Without data, lowest stays
// above highest, which marks an empty range.
int ScanSRecords(std::string_view text, std::uint32_t& lowest, std::uint32_t& highest) {
  lowest = 0xFFFFFFFF;
  highest = 0;
  int first = SRecordResult::kOk;
  std::uint8_t buffer[kScanBufferBytes];
  ForEachSRecord(text, [&](std::string_view record) {
    std::size_t n = 0;
    const long long address = DecodeSRecord(record, buffer, sizeof buffer, n);
    if (address < 0) {
      if (first == SRecordResult::kOk) first = static_cast<int>(address);
      return;
    }
    if (n == 0) return;
    const auto a = static_cast<std::uint32_t>(address);
    // Computed in 64 bits, because a record near the top of the address space would wrap to a low
    // address.
    const std::uint64_t last = static_cast<std::uint64_t>(a) + n - 1;
    if (a < lowest) lowest = a;
    if (last > highest) highest = last > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(last);
  });
  return first;
}

// Records that fail are skipped and the others still copied; the last error is returned. Bytes no
// record covers keep their value, and a later record overwrites an earlier one.
int FillImage(std::string_view text, std::span<std::uint8_t> image, std::uint32_t lowest,
              std::uint32_t highest) {
  int result = SRecordResult::kOk;
  std::uint8_t buffer[kScanBufferBytes];
  ForEachSRecord(text, [&](std::string_view record) {
    std::size_t n = 0;
    const long long address = DecodeSRecord(record, buffer, sizeof buffer, n);
    if (address < 0) {
      result = static_cast<int>(address);
      return;
    }
    if (n == 0) return;
    const auto a = static_cast<std::uint64_t>(address);
    const std::uint64_t offset = a - lowest;
    // The first test also covers an offset that wrapped below lowest. With lowest 0x1000, 16 bytes
    // at 0x1010 fill offsets 0x10 to 0x1F and need an image of at least 0x20 bytes.
    if (a < lowest || a + n - 1 > highest || offset + n > image.size()) {
      result = SRecordResult::kOutsideImage;
      return;
    }
    std::memcpy(image.data() + offset, buffer, n);
  });
  return result;
}

}  // namespace kvxtty
