#include "nc/core/CZipArchiv.h"

#include <zip.h>

#include <ctime>
#include <memory>

#include "nc/core/NcConstants.h"
#include "nc/core/ZipEntryCheck.h"
#include "platform/fs/Fs.h"
#include "project/model/DateiHilfe.h"
#include "project/model/PathText.h"

namespace nc {

namespace fs = platform::fs;
using shell::model::nativePath;

namespace {

struct ArchiveDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveDiscard>;
using SourcePtr = std::unique_ptr<zip_source_t, SourceFree>;

struct PackFile {
  std::string name;
  std::string bytes;
  long long mtime = 0;
};

int readPackFiles(const std::vector<std::string>& names, const std::string& folder,
                  std::vector<PackFile>& files) {
  for (const auto& name : names) {
    PackFile file;
    file.name = name;
    const std::string path = fs::join(folder, name);
    if (fs::readFile(path, file.bytes) != 0) return ZipResult::kReadFailed;
    file.mtime = fs::modificationTime(path).value_or(0);
    files.push_back(std::move(file));
  }
  return ZipResult::kOk;
}

int addFiles(zip_t* archive, const std::vector<PackFile>& files) {
  for (const auto& file : files) {
    zip_source_t* data = zip_source_buffer(archive, file.bytes.data(), file.bytes.size(), 0);
    if (data == nullptr) return ZipResult::kWriteFailed;
    const zip_int64_t index = zip_file_add(archive, file.name.c_str(), data, 0);
    if (index < 0) {
      zip_source_free(data);
      return ZipResult::kWriteFailed;
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, entry, ZIP_CM_DEFLATE, kZipDeflateLevel) != 0)
      return ZipResult::kWriteFailed;
    if (file.mtime > 0) zip_file_set_mtime(archive, entry, static_cast<time_t>(file.mtime), 0);
  }
  return ZipResult::kOk;
}

// The archive's bytes as the sink holds them after the archive was closed.
int takeBytes(zip_source_t* sink, std::string& bytes) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_stat(sink, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return ZipResult::kWriteFailed;
  if (zip_source_open(sink) != 0) return ZipResult::kWriteFailed;
  bytes.resize(static_cast<std::size_t>(st.size));
  const zip_int64_t got = zip_source_read(sink, bytes.data(), bytes.size());
  zip_source_close(sink);
  return got == static_cast<zip_int64_t>(bytes.size()) ? ZipResult::kOk : ZipResult::kWriteFailed;
}

// Builds the archive in memory, so that the file on disk is replaced in one
// step or not at all.
int buildArchive(const std::vector<PackFile>& files, std::string& bytes) {
  zip_error_t error;
  zip_error_init(&error);
  SourcePtr sink(zip_source_buffer_create(nullptr, 0, 0, &error));
  zip_error_fini(&error);
  if (!sink) return ZipResult::kNotStarted;
  zip_source_keep(sink.get());
  ArchivePtr archive(zip_open_from_source(sink.get(), ZIP_TRUNCATE, nullptr));
  if (!archive) {
    zip_source_free(sink.get());  // the reference that zip_source_keep added
    return ZipResult::kNotStarted;
  }
  if (const int code = addFiles(archive.get(), files)) return code;
  if (zip_close(archive.get()) != 0) return ZipResult::kWriteFailed;
  archive.release();  // zip_close freed it
  return takeBytes(sink.get(), bytes);
}

int readArchive(const std::string& path, std::vector<UnpackedEntry>& entries) {
  int error = 0;
  ArchivePtr archive(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!archive) return ZipResult::kArchiveDamaged;
  return readCheckedEntries(archive.get(), entries);
}

}  // namespace

int CZipArchiv::PackArchive(const std::string& archivePath, const std::vector<std::string>& names,
                            const std::string& folder) const {
  if (names.empty()) return ZipResult::kNothingToPack;
  const shell::model::CDateiHilfe files;
  const std::string root = nativePath(folder);
  std::vector<std::string> bare;
  for (const auto& name : names) {
    bare.push_back(shell::model::lastComponent(name));
    if (!files.FileExists(fs::join(root, bare.back()))) return ZipResult::kFileMissing;
  }
  std::vector<PackFile> packed;
  if (const int code = readPackFiles(bare, root, packed)) return code;
  std::string bytes;
  if (const int code = buildArchive(packed, bytes)) return code;
  return fs::writeAtomic(nativePath(archivePath), bytes) == 0 ? ZipResult::kOk : ZipResult::kWriteFailed;
}

int CZipArchiv::UnpackArchive(const std::string& archiveName, const std::string& archiveFolder,
                              const std::string& targetFolder) const {
  const shell::model::CDateiHilfe files;
  if (!files.FolderExists(targetFolder)) return ZipResult::kTargetMissing;
  const std::string path = fs::join(nativePath(archiveFolder), nativePath(archiveName));
  if (!files.FileExists(path)) return ZipResult::kArchiveMissing;
  std::vector<UnpackedEntry> entries;
  if (const int code = readArchive(fs::findExisting(path).value_or(path), entries)) return code;
  const std::string target = nativePath(targetFolder);
  // One set for the whole archive: the folder is read once for the names it
  // holds, the files reach the disk together, and a failure or a crash leaves
  // either every old file or every new one. Each file keeps the time it was
  // packed with, so a source is not taken for newer than its code.
  std::vector<std::string> paths;
  paths.reserve(entries.size());
  for (const auto& entry : entries) paths.push_back(fs::join(target, entry.name));
  std::vector<fs::FileContent> contents;
  contents.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i)
    contents.push_back({paths[i], entries[i].bytes, entries[i].mtime});
  return fs::writeAtomicAll(contents) == 0 ? ZipResult::kOk : ZipResult::kWriteFailed;
}

}  // namespace nc
