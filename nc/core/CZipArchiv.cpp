#include "nc/core/CZipArchiv.h"

#include <zip.h>

#include <memory>

#include "nc/core/NcConstants.h"
#include "nc/core/ZipEntryCheck.h"
#include "nc/core/ZipWriter.h"
#include "platform/fs/Fs.h"
#include "project/model/DateiHilfe.h"
#include "project/model/PathText.h"

namespace nc {

namespace fs = platform::fs;
using project::model::nativePath;

namespace {

struct ArchiveDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveDiscard>;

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

// Builds the archive in memory, so that the file on disk is replaced in one
// step or not at all.
int buildArchive(const std::vector<PackFile>& files, std::string& bytes) {
  ZipWriter writer(kZipDeflateLevel);
  for (const auto& file : files) {
    if (!writer.add(file.name, file.bytes, file.mtime)) return ZipResult::kWriteFailed;
  }
  return writer.finish(bytes) ? ZipResult::kOk : ZipResult::kWriteFailed;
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
  const project::model::CDateiHilfe files;
  const std::string root = nativePath(folder);
  std::vector<std::string> bare;
  for (const auto& name : names) {
    bare.push_back(project::model::lastComponent(name));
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
  const project::model::CDateiHilfe files;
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
