#pragma once
// The whole-archive check that comes before anything of an archive is
// written: every entry a plain file name, no link or folder entry, nothing
// encrypted, no two names that differ only in letter case, every entry read
// whole with its checksum, and not more than kMaxUnpackedBytes in all.

#include <string>
#include <string_view>
#include <vector>

#include <zip.h>

namespace nc {

struct UnpackedEntry {
  std::string name;
  std::string bytes;
  long long mtime = 0;  // seconds since the epoch; 0 when the archive has none
};

// A name that can only land in the target folder itself.
bool isPlainEntryName(std::string_view name);

// 0 with every entry read into entries, or a ZipResult code with entries empty.
int readCheckedEntries(zip_t* archive, std::vector<UnpackedEntry>& entries);

}  // namespace nc
