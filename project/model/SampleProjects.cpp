#include "project/model/SampleProjects.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "platform/fs/Fs.h"
#include "platform/progdir/UserIni.h"

namespace project::model {

namespace {

namespace fsys = std::filesystem;

// Copies the samples into a temporary folder beside the target and renames it
// into place, so that a half-made copy is never taken for the user's.
bool CopySamplesOnce(const fsys::path& from, const fsys::path& to) {
  std::error_code ec;
  if (fsys::is_directory(to, ec)) return true;
  fsys::create_directories(to.parent_path(), ec);
  const fsys::path temp = to.string() + ".new-" + std::to_string(::getpid());
  fsys::remove_all(temp, ec);
  fsys::copy(from, temp, fsys::copy_options::recursive, ec);
  if (!ec) fsys::rename(temp, to, ec);
  fsys::remove_all(temp);
  return fsys::is_directory(to);
}

}  // namespace

std::string UserSampleProject(const std::string& programDir, const std::string& projectFile) {
  const std::string samples = platform::fs::join(programDir, kSampleFolder) + "/";
  if (projectFile.rfind(samples, 0) != 0) return projectFile;
  if (::access(programDir.c_str(), W_OK) == 0) return projectFile;
  const fsys::path copy = fsys::path(platform::userDataFolder()) / platform::kUserSuiteFolder / kSampleFolder;
  if (!CopySamplesOnce(samples, copy)) return projectFile;
  return (copy / projectFile.substr(samples.size())).string();
}

}  // namespace project::model
