#pragma once
// Writes a ZIP archive into memory, every entry deflated through one
// compressor that is reset between entries: its state (some hundred
// kilobytes at the highest level) is made once per archive, not per entry,
// so packing stays linear in the bytes packed.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace nc {

class ZipWriter {
 public:
  explicit ZipWriter(int level);
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // False when the compressor could not start or an entry cannot be packed
  // (too large for an archive without extensions); the archive is then unusable.
  bool add(std::string_view name, std::string_view bytes, long long mtime);
  // The archive's bytes, its directory appended; the writer is done then.
  bool finish(std::string& archive);

 private:
  bool deflateEntry(std::string_view bytes, std::uint32_t& packedSize);

  z_stream stream_{};
  bool ready_ = false;
  int level_;
  std::string archive_;
  std::string directory_;
  std::uint32_t entries_ = 0;
};

}  // namespace nc
