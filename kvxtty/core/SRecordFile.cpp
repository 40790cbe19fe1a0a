/*
 * Turns S-record text into a memory image in two passes, one to find the address range and one to
 * fill a buffer of that size, and delivers it as a checksum or as a binary file with a report.
 * FileChecksum and ConvertSRecordFile share the path of reading the whole file, building the image
 * and summing it, and each stops at the first result other than kOk. WriteFetchedRecords goes the
 * other way and stores a received reply as a record file.
 */
#include "kvxtty/core/SRecordFile.h"

#include <new>
#include <vector>

#include "kvxtty/core/Checksum.h"
#include "kvxtty/core/KvxTtyConstants.h"
#include "kvxtty/core/SRecord.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"

namespace kvxtty {

namespace {

struct Image {
  std::vector<std::uint8_t> bytes;
  std::uint32_t lowest = 0;
  std::uint32_t highest = 0;
};

// Scans and fills; FileResult::kNoMemoryForImage for an image beyond the
// bound, `notFilled` for records that do not decode or carry no data.
int buildImage(std::string_view text, Image& image, int notFilled) {
  if (ScanSRecords(text, image.lowest, image.highest) != SRecordResult::kOk) return notFilled;
  // Without a data record the scan leaves lowest at 0xFFFFFFFF and highest at 0, so this order
  // means there is no image.
  if (image.lowest > image.highest) return notFilled;
  // Computed in 64 bits because the range 0 to 0xFFFFFFFF would wrap to size 0 in 32 bits and pass
  // the bound. 0x10000 to 0x1000F gives 16.
  const std::uint64_t size = static_cast<std::uint64_t>(image.highest) - image.lowest + 1;
  if (size > kImageMaxBytes) return FileResult::kNoMemoryForImage;
  try {
    // The fill pass writes only addresses that records carry, so gaps keep this value.
    image.bytes.assign(static_cast<std::size_t>(size), 0xFF);
  } catch (const std::bad_alloc&) {
    return FileResult::kNoMemoryForImage;
  }
  if (FillImage(text, image.bytes, image.lowest, image.highest) != SRecordResult::kOk) return notFilled;
  return FileResult::kOk;
}

int readWhole(const std::string& path, std::string& bytes) {
  try {
    return platform::fs::readFile(path, bytes) == 0 ? FileResult::kOk : FileResult::kNotOpened;
  } catch (const std::bad_alloc&) {
    return FileResult::kNoMemoryForFile;
  }
}

}  // namespace

// The outputs are assigned only after the last failing return, so a failure leaves them as they
// were.
int FileChecksum(const std::string& path, ChecksumKind kind, std::string& text, std::uint32_t& lowest,
                 std::uint32_t& highest) {
  std::string bytes;
  if (const int r = readWhole(path, bytes); r != FileResult::kOk) return r;
  std::uint32_t sum = 0;
  if (kind == ChecksumKind::SRecordImage) {
    Image image;
    if (const int r = buildImage(bytes, image, FileResult::kChecksumNotFilled); r != FileResult::kOk)
      return r;
    sum = Checksum32(image.bytes.data(), image.bytes.size());
    lowest = image.lowest;
    highest = image.highest;
  } else {
    sum = Checksum32(bytes);
    lowest = 0;
    highest = static_cast<std::uint32_t>(bytes.size()) - 1;
  }
  text = platform::text::format("%08lx", static_cast<unsigned long>(sum));
  return FileResult::kOk;
}

// The image's name with its extension replaced (a dot that starts the name
// begins no extension). An image that is itself a ".txt" file, in any letter
// case, keeps its whole name, so that the report never replaces the image.
std::string ReportPathOf(std::string_view imagePath) {
  const std::size_t slash = imagePath.find_last_of("/\\");
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = imagePath.rfind('.');
  // With "a.b/img" the dot at 1 lies before nameStart 4 and belongs to the folder, so the result
  // is "a.b/img.txt".
  const bool hasExtension = dot != std::string_view::npos && dot > nameStart;
  if (!hasExtension || platform::text::equalsNoCase(imagePath.substr(dot), kReportExtension))
    return std::string(imagePath) + kReportExtension;
  return std::string(imagePath.substr(0, dot)) + kReportExtension;
}

int ConvertSRecordFile(const std::string& srecPath, const std::string& imagePath, std::string& info) {
  std::string text;
  if (const int r = readWhole(srecPath, text); r != FileResult::kOk) return r;
  Image image;
  if (const int r = buildImage(text, image, FileResult::kConvertNotFilled); r != FileResult::kOk) return r;
  const auto sum = static_cast<unsigned long>(Checksum32(image.bytes.data(), image.bytes.size()));
  const auto lo = static_cast<unsigned long>(image.lowest);
  const auto hi = static_cast<unsigned long>(image.highest);
  // Set before the writes, so the caller has it even when one of them fails. If only the report
  // fails, the new image stays in place.
  info = platform::text::format("%08lx %lx %lx", sum, lo, hi);
  const std::string_view bytes(reinterpret_cast<const char*>(image.bytes.data()), image.bytes.size());
  if (platform::fs::writeAtomic(imagePath, bytes) != 0) return FileResult::kImageNotWritten;
  const std::string report = ReportPathOf(imagePath);
  const std::string content =
      platform::text::format("File: %s\r\nCrc: %08lX\r\nAddress: %lX %lX\r\n", report.c_str(), sum, lo, hi);
  if (platform::fs::writeAtomic(report, content) != 0) return FileResult::kReportNotWritten;
  return FileResult::kOk;
}

bool WriteFetchedRecords(const std::string& path, std::string_view reply) {
  if (path.empty()) return false;
  std::string text;
  text.reserve(reply.size() + 1);
  for (const char c : reply)
    if (c != '\r') text += c;
  // With the loop above, "S1\r\nS9" becomes "S1\nS9\n".
  text += '\n';
  return platform::fs::writeAtomic(path, text) == 0;
}

}  // namespace kvxtty
