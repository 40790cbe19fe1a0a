#pragma once
// S-record files as images: the checksum of a file (of its image or of its
// raw bytes) and the conversion into a binary image with a report file.

#include <cstdint>
#include <string>
#include <string_view>

namespace kvxtty {

enum class ChecksumKind { SRecordImage, RawBytes };

// The checksum as "%08lx" in `text`, with the image's (or the file's) first
// and last address. A FileResult code.
int FileChecksum(const std::string& path, ChecksumKind kind, std::string& text, std::uint32_t& lowest,
                 std::uint32_t& highest);

// Writes the image (highest - lowest + 1 bytes, gaps 0xFF) to imagePath and a
// report beside it (ReportPathOf).
// `info` becomes "%08lx %lx %lx" (checksum, lowest, highest). A FileResult code.
int ConvertSRecordFile(const std::string& srecPath, const std::string& imagePath, std::string& info);

// Writes fetched S-records to path as a record file: carriage returns
// dropped, one line feed added. Atomic: a failure leaves the old file whole.
bool WriteFetchedRecords(const std::string& path, std::string_view reply);

// The report file of an image path: in the image's folder, the image's name
// with its extension replaced by ".txt", or ".txt" added when it has none.
std::string ReportPathOf(std::string_view imagePath);

}  // namespace kvxtty
