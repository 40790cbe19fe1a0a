#include "nc/core/NcProgramFiles.h"

#include <utime.h>

#include <ctime>

#include "platform/fs/Fs.h"

namespace nc {
namespace fs = platform::fs;

namespace {

// "d_1k4.txf" -> "??1k4.txf": the language prefix up to its '_' becomes two
// wildcards.
std::string textFilePattern(const std::string& textFile) {
  const auto underscore = textFile.find('_');
  return underscore == std::string::npos ? textFile : "??" + textFile.substr(underscore + 1);
}

// The files that must all be backed up and restored, by name in the folder.
std::vector<std::string> countedFiles(const NcProgramEntry& p, const std::vector<std::string>& textFiles) {
  std::vector<std::string> names = textFiles;
  names.insert(names.end(), {p.source, p.codeFile, p.rParamFile});
  return names;
}

// The copy keeps the original's time: the code's stamp is what the
// controller's is compared with, the source's what the code's is.
int copyKeepingTime(const std::string& from, const std::string& to) {
  if (const int code = fs::copyFile(from, to, true); code != fs::kOk) return code;
  const auto source = fs::findExisting(from);
  const long long when = source ? fs::modificationTime(*source).value_or(0) : 0;
  if (when > 0) {
    const std::string target = fs::findExisting(to).value_or(to);
    const ::utimbuf times{static_cast<std::time_t>(when), static_cast<std::time_t>(when)};
    ::utime(target.c_str(), &times);
  }
  return fs::kOk;
}

// Copies every name + from to name + to; the number copied.
std::size_t copyAll(const std::string& folder, const std::vector<std::string>& names,
                    const std::string& fromEnd, const std::string& toEnd) {
  std::size_t copied = 0;
  for (const std::string& n : names)
    if (copyKeepingTime(fs::join(folder, n + fromEnd), fs::join(folder, n + toEnd)) == fs::kOk) ++copied;
  return copied;
}

}  // namespace

std::vector<std::string> textFilesOfAllLanguages(const NcProgramEntry& program) {
  if (program.textFile.empty()) return {};
  return fs::list(program.folder, textFilePattern(program.textFile), true, false);
}

int backupProgramFiles(const NcProgramEntry& p) {
  const std::vector<std::string> names = countedFiles(p, textFilesOfAllLanguages(p));
  if (copyAll(p.folder, names, {}, kBackupExtension) != names.size()) return -1;
  copyAll(p.folder, {p.archiveFile}, {}, kBackupExtension);
  return 0;
}

int deleteProgramFiles(const NcProgramEntry& p) {
  int result = 0;
  for (const std::string& n : countedFiles(p, textFilesOfAllLanguages(p)))
    if (fs::removeFile(fs::join(p.folder, n)) != fs::kOk) result = -1;
  fs::removeFile(fs::join(p.folder, p.archiveFile));
  return result;
}

int restoreProgramFiles(const NcProgramEntry& p) {
  // The text files as their backups name them ("??" + stem + ".txf.bak").
  std::vector<std::string> textFiles;
  for (const std::string& backup :
       fs::list(p.folder, textFilePattern(p.textFile) + kBackupExtension, true, false))
    textFiles.push_back(backup.substr(0, backup.size() - std::string_view(kBackupExtension).size()));
  const std::vector<std::string> names = countedFiles(p, textFiles);
  if (copyAll(p.folder, names, kBackupExtension, {}) != names.size()) return -1;
  copyAll(p.folder, {p.archiveFile}, kBackupExtension, {});
  return 0;
}

}  // namespace nc
