#pragma once
// The bus table as the file "bustabelle.abs": Motorola S-records holding the
// 2996-byte table in the controller's byte order as a memory image at
// 0x0A0000. The table in memory is two arrays in host byte order, the
// 756-byte header and the 2240-byte data part; only the header's multi-byte
// fields (fieldbus::kSwappedFields) differ between the two orders.
//
// File: "S0030000FC", then S2 records of 16 data bytes (the last one holds
// the rest: 187 of 16 and one of 4 for a table) from 0x0A0000 on, then
// "S804000000FB", each record followed by CR LF. An empty table (header
// length 0) is the three lines S0, "S2080A0000FFFFFFFFF1", S8.
// Record: "S", type, count byte (address, data and checksum bytes), address,
// data, checksum = ones' complement of the low byte of the sum of count,
// address and data bytes; two hexadecimal digits per byte, either case.
//
// No Qt; the link, the fieldbus editor and the initialisation program use
// it alike.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Results of WriteBusTableFile and ReadBusTableFile.
namespace SRecordFileResult {
inline constexpr int kOk = 0;
inline constexpr int kCannotCreate = -1;      // write: the file cannot be written
inline constexpr int kDamaged = -1;           // read: a record is damaged
inline constexpr int kTextTooLong = -2;       // write: the text exceeds its buffer
inline constexpr int kBadFirstDataByte = -3;  // read: data byte 0 is 0 or above 254
inline constexpr int kBadHeaderLength = -4;   // read: the header length is not 756
inline constexpr int kNoMemory = -5;          // read: out of memory, outputs unchanged
inline constexpr int kCannotOpen = -6;        // read: the file cannot be opened, outputs unchanged
}  // namespace SRecordFileResult

// Error bits of DecodeRecords (the first damaged record's).
namespace SRecordError {
inline constexpr int kTruncated = 1;          // the text ends inside a digit pair
inline constexpr int kBadDigit = 2;           // a character that is no hexadecimal digit
inline constexpr int kNotARecord = 4;         // no "S" where a record starts, or an unknown type
inline constexpr int kNoRoom = 8;             // more data than the output holds
inline constexpr int kInCountOrAddress = 16;  // added to 1 or 2 for the count and address bytes
// Our own: a count byte too small for the record's address and checksum.
inline constexpr int kCountTooSmall = 32;
inline constexpr int kBadChecksum = 64;
}  // namespace SRecordError

class CSRecordCodec {
 public:
  // Swaps the header's multi-byte fields in place; the same call converts
  // either way. When byte 6 holds 1 (CANopen), byte 10 is first set to the
  // sum of bytes 8 and 9.
  void SwapTableByteOrder(std::uint8_t* header) const;

  // Writes the table (host order; the caller's arrays stay as they are)
  // atomically: a failure leaves the old file whole.
  int WriteBusTableFile(const std::string& path, const std::uint8_t* header, const std::uint8_t* data) const;

  // Reads the table into host order. On kDamaged, kBadFirstDataByte and
  // kBadHeaderLength both outputs are zero.
  int ReadBusTableFile(const std::string& path, std::uint8_t* header, std::uint8_t* data) const;

  // Appends the data bytes of every record of `text` to `out` in record
  // order (the addresses are not used for placement). 0, or the error bits
  // of the first damaged record with `count` 0. A text that does not start
  // with "S" decodes to nothing and gives 0.
  int DecodeRecords(std::string_view text, std::uint8_t* out, std::size_t& count, std::size_t room) const;

  // The file's text for a table (host order), or empty when it would
  // exceed kTextBytes.
  std::string EncodeFileText(const std::uint8_t* header, const std::uint8_t* data) const;

  static constexpr std::uint32_t kImageAddress = 0x0A0000;
  static constexpr std::size_t kDataPerRecord = 16;
  static constexpr std::size_t kTextBytes = 16534;  // text and decoding buffer

 private:
  int DecodeRecord(std::string_view record, std::uint8_t* out, std::size_t& count, std::size_t room) const;
};
