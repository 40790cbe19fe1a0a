#pragma once
// Backing up, deleting and restoring the files of one NC program slot
// before its programs are fetched from the controller. The files are the
// text files of every language ("??" + stem + ".txf"), the source, the code
// and the definitions, backed up as name + ".bak" in the same folder; the
// archive goes along, but its failure does not count. Names are looked up
// without regard to letter case. No Qt.

#include "nc/core/NcProgramTable.h"

#include <string>
#include <vector>

namespace nc {

inline constexpr char kBackupExtension[] = ".bak";

// The slot's text files of all languages present in its folder.
std::vector<std::string> textFilesOfAllLanguages(const NcProgramEntry& program);

// 0, or -1 when a file could not be copied (the archive's failure aside).
int backupProgramFiles(const NcProgramEntry& program);
// Deletes every file of the slot; -1 when one (other than the archive) could
// not be deleted. Goes on after a failure.
int deleteProgramFiles(const NcProgramEntry& program);
// Copies the backups back; -1 when one could not be copied.
int restoreProgramFiles(const NcProgramEntry& program);

}  // namespace nc
