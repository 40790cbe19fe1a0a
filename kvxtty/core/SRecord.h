#pragma once
// Motorola S-records as memory images: decoding one record, the address
// range of a text of records, and the image built from them. Plain
// functions without state; every caller passes its own buffers.
//
// Record: "S", type digit, count byte (address, data and checksum bytes that
// follow), address (S1 2 bytes, S2 3, S3 4, big-endian), data, checksum = the
// one's complement of the 8-bit sum of count, address and data. Hexadecimal
// digits in either case. S1, S2 and S3 carry data; S0, S5, S6, S7, S8 and S9
// decode to no data and no error; any other type is refused.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kvxtty {

// The record's address (0 for records without data) or a negative
// SRecordResult; `count` is 0 on an error.
long long DecodeSRecord(std::string_view record, std::uint8_t* out, std::size_t capacity, std::size_t& count);

// The record type digit of a record text ('\0' when it is none).
char SRecordType(std::string_view record);

// Calls f(record) for each record of the text: from one "S" to the
// character before the next; text before the first "S" is skipped.
template <typename F>
void ForEachSRecord(std::string_view text, F&& f) {
  std::size_t pos = text.find('S');
  while (pos != std::string_view::npos) {
    const std::size_t next = text.find('S', pos + 1);
    f(text.substr(pos, next == std::string_view::npos ? std::string_view::npos : next - pos));
    pos = next;
  }
}

// Decodes every record; lowest starts at 0xFFFFFFFF and highest at 0 and are
// widened by each record with data. A record of more than
// kRecordMaxDataBytes data bytes is an error (kTooMuchData). The first
// error, or 0.
int ScanSRecords(std::string_view text, std::uint32_t& lowest, std::uint32_t& highest);

// Decodes the records again into image[address - lowest]; the image covers
// lowest..highest. A record outside it gives -1 and is skipped; a decoding
// error gives that error; the last failure, or 0.
int FillImage(std::string_view text, std::span<std::uint8_t> image, std::uint32_t lowest,
              std::uint32_t highest);

}  // namespace kvxtty
