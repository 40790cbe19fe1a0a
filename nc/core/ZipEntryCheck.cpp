/*
 * Works in two passes over an open archive: the first walks the directory and collects name, size
 * and time of the entries, stopping at the first broken rule; the second reads the contents and
 * holds them against the sizes collected. A position in the collected list is also the entry's
 * index in the archive, so both passes must keep the same order. Results reach the caller's vector
 * only after the last entry has been read.
 */
#include "nc/core/ZipEntryCheck.h"

#include <sys/stat.h>

#include <set>

#include "nc/core/NcConstants.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"

namespace nc {

namespace {

struct EntryInfo {
  std::string name;
  zip_uint64_t size = 0;
  long long mtime = 0;
};

// Links and folders made on Unix carry their file type in the high half of
// the external attributes.
bool isLinkOrFolder(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  // Attributes that cannot be read count as a link, so the entry is refused rather than let
  // through.
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return true;
  if (system != ZIP_OPSYS_UNIX) return false;
  const unsigned type = (attributes >> 16) & S_IFMT;
  return type == S_IFLNK || type == S_IFDIR;
}

int checkEntry(zip_t* archive, zip_uint64_t index, EntryInfo& info) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(archive, index, ZIP_FL_ENC_RAW, &st) != 0) return ZipResult::kArchiveDamaged;
  const char* name = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
  if (name == nullptr || !(st.valid & ZIP_STAT_SIZE)) return ZipResult::kArchiveDamaged;
  if (!isPlainEntryName(name) || isLinkOrFolder(archive, index)) return ZipResult::kEntryRefused;
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
    return ZipResult::kEncrypted;
  info.name = name;
  info.size = st.size;
  info.mtime = (st.valid & ZIP_STAT_MTIME) ? static_cast<long long>(st.mtime) : 0;
  return ZipResult::kOk;
}

int checkDirectory(zip_t* archive, std::vector<EntryInfo>& infos) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0) return ZipResult::kArchiveDamaged;
  std::set<std::string> folded;
  zip_uint64_t total = 0;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    EntryInfo info;
    if (const int code = checkEntry(archive, i, info)) return code;
    // The set holds lower-case names, so after "A.ncp" both "a.NCP" and a second "A.ncp" fail to
    // insert.
    if (!folded.insert(platform::text::toLowerAscii(info.name)).second) return ZipResult::kEntryRefused;
    // Subtracting avoids a sum that could wrap for a huge declared size; total never exceeds the
    // limit. With a limit of 100 and a total of 70, a size of 30 passes and 31 is refused.
    if (info.size > kMaxUnpackedBytes - total) return ZipResult::kTooLarge;
    total += info.size;
    infos.push_back(std::move(info));
  }
  return ZipResult::kOk;
}

// Reads one entry whole; a size that differs from the directory's or a bad
// checksum makes it damaged.
int readEntry(zip_t* archive, zip_uint64_t index, const EntryInfo& info, std::string& bytes) {
  zip_file_t* file = zip_fopen_index(archive, index, 0);
  if (file == nullptr) return ZipResult::kArchiveDamaged;
  // One byte more than declared lets an overlong entry show: with 10 declared, longer data brings
  // got to 11. It also keeps the loop reading up to the end of the data, where libzip compares the
  // checksum.
  bytes.resize(static_cast<std::size_t>(info.size) + 1);
  zip_uint64_t got = 0;
  zip_int64_t n = 0;
  while (got < bytes.size() && (n = zip_fread(file, bytes.data() + got, bytes.size() - got)) > 0)
    got += static_cast<zip_uint64_t>(n);
  const bool closedClean = zip_fclose(file) == 0;
  if (n < 0 || !closedClean || got != info.size) return ZipResult::kArchiveDamaged;
  bytes.resize(static_cast<std::size_t>(got));
  return ZipResult::kOk;
}

}  // namespace

bool isPlainEntryName(std::string_view name) { return platform::fs::isPlainName(name); }

int readCheckedEntries(zip_t* archive, std::vector<UnpackedEntry>& entries) {
  entries.clear();
  std::vector<EntryInfo> infos;
  if (const int code = checkDirectory(archive, infos)) return code;
  std::vector<UnpackedEntry> read(infos.size());
  for (std::size_t i = 0; i < infos.size(); ++i) {
    read[i].name = infos[i].name;
    read[i].mtime = infos[i].mtime;
    if (const int code = readEntry(archive, i, infos[i], read[i].bytes)) return code;
  }
  entries = std::move(read);
  return ZipResult::kOk;
}

}  // namespace nc
