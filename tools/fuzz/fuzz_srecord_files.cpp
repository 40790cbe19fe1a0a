// kvxtty's S-record files and images: every record decoded into buffers of
// the record's and of a short size, the image built and checksummed, the
// file converted into a binary image with its report, its raw checksum, and
// the records handed out one by one from the file, from a text and from the
// settings file's "[sendbin]" section.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kvxtty/core/RecordSource.h"
#include "kvxtty/core/SRecord.h"
#include "kvxtty/core/SRecordFile.h"
#include "tools/fuzz/FuzzTempDir.h"

namespace {

constexpr std::size_t kMaxReplayImage = 1u << 20;  // images beyond this are the file reader's to refuse

void decodeEach(std::string_view text) {
  std::uint8_t buffer[256];
  kvxtty::ForEachSRecord(text, [&buffer](std::string_view record) {
    std::size_t count = 0;
    kvxtty::SRecordType(record);
    kvxtty::DecodeSRecord(record, buffer, sizeof buffer, count);
    kvxtty::DecodeSRecord(record, buffer, 8, count);
  });
  std::uint32_t lowest = 0, highest = 0;
  if (kvxtty::ScanSRecords(text, lowest, highest) != 0 || lowest > highest) return;
  if (highest - lowest >= kMaxReplayImage) return;
  std::vector<std::uint8_t> image(static_cast<std::size_t>(highest - lowest) + 1, 0xFF);
  kvxtty::FillImage(text, image, lowest, highest);
}

void handOut(kvxtty::RecordSource& source) {
  std::string record;
  for (int i = 0; i < 100000 && source.Next(record); ++i) kvxtty::SRecordType(record);
  source.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string path = fuzz::scratch().file("firmware.abs");
  fuzz::writeBytes(path, data, size);
  decodeEach(text);

  std::string info;
  std::uint32_t lowest = 0, highest = 0;
  kvxtty::FileChecksum(path, kvxtty::ChecksumKind::SRecordImage, info, lowest, highest);
  kvxtty::FileChecksum(path, kvxtty::ChecksumKind::RawBytes, info, lowest, highest);
  kvxtty::ConvertSRecordFile(path, fuzz::scratch().file("firmware.bin"), info);

  kvxtty::RecordSource source;
  if (source.OpenFile(path)) handOut(source);
  source.SetText(std::string(text));
  handOut(source);
  if (source.OpenSection(path, "[sendbin]")) handOut(source);
  return 0;
}
