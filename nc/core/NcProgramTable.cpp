/*
 * Builds the list of a controller's programs, deriving the names of all files of a program from
 * its source name. An entry's index is its slot number, and slots without an active program stay
 * in the list as empty entries so that the index remains valid. Lookups return copies, which a
 * later rebuild does not affect.
 */
#include "nc/core/NcProgramTable.h"

#include "project/model/ProjKonfig.h"
#include "platform/fs/Fs.h"

namespace nc {

// A file that does not exist yet yields the plain joined path, so the result can also name a file
// to be created.
std::string fileInFolder(const NcProgramEntry& entry, const std::string& name) {
  const std::string path = platform::fs::join(entry.folder, name);
  return platform::fs::findExisting(path).value_or(path);
}

std::string NcProgramTable::stem(const std::string& fileName) {
  const auto point = fileName.rfind('.');
  return point == std::string::npos ? fileName : fileName.substr(0, point);
}

void NcProgramTable::build(int axisCount, const ProgramOf& programOf, const std::string& folder,
                           const std::string& languagePrefix, const Texts& texts) {
  // Two axes give three entries, slots 0 to 2; a count of zero or less still leaves the general
  // slot. Old entries are replaced, so no slot keeps an earlier program.
  entries_.assign(static_cast<std::size_t>(axisCount > 0 ? axisCount + 1 : 1), NcProgramEntry{});
  for (int i = 0; i < slotCount(); ++i) {
    std::string name;
    if (programOf(i, name) <= 0) continue;
    NcProgramEntry& e = entries_[static_cast<std::size_t>(i)];
    const std::string s = stem(name);
    e.source = name;
    e.title = i == 0 ? texts.general : texts.axis + std::to_string(i);
    e.codeFile = s + ".cod";
    e.textFile = languagePrefix + s + ".txf";
    e.archiveFile = s + ".zip";
    e.rParamFile = s + ".fhr";
    e.folder = folder;
    // Marks the entry as used; program treats an entry whose slot is still -1 as absent.
    e.slot = i;
  }
}

void NcProgramTable::build(const project::model::CProjKonfig& project, const std::string& controllerFolder,
                           const std::string& languagePrefix, const Texts& texts) {
  if (!project.HasCurrentController()) {
    entries_.clear();
    return;
  }
  const auto programOf = [&project](int slot, std::string& name) { return project.GetAchse(slot, name); };
  build(project.GetAchsanzahl(), programOf, controllerFolder, languagePrefix, texts);
}

std::optional<NcProgramEntry> NcProgramTable::program(int slot) const {
  if (slot < 0 || slot >= slotCount() || entries_[static_cast<std::size_t>(slot)].slot < 0)
    return std::nullopt;
  return entries_[static_cast<std::size_t>(slot)];
}

}  // namespace nc
