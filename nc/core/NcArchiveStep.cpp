/*
 * Records the sizes of a compiled program in the controller's archive settings, packs its archive
 * and checks that everything fits into the controller's memory. RunArchiveStep leads through these
 * steps and collects the result in one NcArchiveOutcome, into which the helpers put their message
 * when they fail. The code size comes first, because without it nothing else is entered. A later
 * failure skips the steps that depend on it, but the memory report is still built.
 */
#include "nc/core/NcArchiveStep.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "nc/core/CZipArchiv.h"
#include "nc/core/NcCompilerConstants.h"
#include "nc/core/NcConstants.h"
#include "platform/fs/Fs.h"
#include "project/model/ArchivEinstellungen.h"

namespace nc {
namespace {

using project::model::CArchivEinstellungen;

// The size of a file of the controller folder; nothing when its status cannot be read.
std::optional<std::uint32_t> fileSize(const std::string& path) {
  const auto found = platform::fs::findExisting(path);
  if (!found) return std::nullopt;
  // With an error_code, file_size reports a failure instead of throwing, and the caller can turn
  // it into a message.
  std::error_code ec;
  const auto size = std::filesystem::file_size(*found, ec);
  if (ec) return std::nullopt;
  return static_cast<std::uint32_t>(size);
}

// Removes every slash at the end but leaves a lone "/" standing, so the root folder does not
// become an empty path: "a//" gives "a".
std::string withoutTrailingSeparator(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// State 3: pack; 0 on success, else the message is set.
bool packArchive(const CArchivEinstellungen& settings, const NcProgramEntry& program,
                 const std::string& displayName, NcArchiveOutcome& out) {
  // The text file is always packed, the source only when the settings ask for it.
  std::vector<std::string> names{program.textFile};
  if (settings.GetNcQuelle() != 0) names.push_back(program.source);
  // Folder and file name are simply strung together, so program.folder has to end with a
  // separator; PackArchive gets the folder without it.
  const int result = CZipArchiv().PackArchive(program.folder + program.archiveFile, names,
                                              withoutTrailingSeparator(program.folder));
  if (result == ZipResult::kOk) return true;
  out.message.text(archive::kTextNotPacked, {displayName, static_cast<long long>(result)});
  return false;
}

// State 5: the archive's size; false with the message set when its status cannot be read.
bool recordArchiveSize(CArchivEinstellungen& settings, const NcProgramEntry& program, NcArchiveOutcome& out) {
  const auto size = fileSize(program.folder + program.archiveFile);
  if (!size) {
    out.message.text(archive::kTextNoFileStatus, {program.archiveFile});
    return false;
  }
  settings.SetProgrammGroesse(program.slot, komm::kSizeArchive, *size);
  return true;
}

}  // namespace

NcArchiveOutcome RunArchiveStep(CArchivEinstellungen* settings, const NcProgramEntry& program,
                                const std::string& displayName, std::uint32_t definitionCount) {
  NcArchiveOutcome out;
  if (!settings) return out;
  const auto codeSize = fileSize(program.folder + program.codeFile);
  if (!codeSize) {
    out.message.text(archive::kTextNoFileStatus, {program.codeFile});
    return out;
  }
  settings->SetProgrammGroesse(program.slot, komm::kSizeCode, *codeSize);
  settings->SetProgrammGroesse(program.slot, komm::kSizeDefinitions, definitionCount);
  // A controller without memory still gets the code size and definition count entered above, but
  // neither archive nor report.
  const bool hasMemory = settings->GetSpeichergroesse() != 0;
  bool fine = true;
  if (hasMemory && settings->GetAktiv() != 0)
    fine = packArchive(*settings, program, displayName, out) && recordArchiveSize(*settings, program, out);
  else if (!hasMemory)
    return out;
  // Also checked when no archive is kept, since fine is then still true. After a failed packing it
  // is skipped, so the first message is not overwritten.
  if (fine && settings->PasstInSpeicher() == 0) {
    out.message.text(archive::kTextDoesNotFit, {displayName});
    fine = false;
  }
  out.saveDocument = !fine;
  out.report = true;
  settings->BuildSpeicherReport(&out.reportLines);
  return out;
}

}  // namespace nc
