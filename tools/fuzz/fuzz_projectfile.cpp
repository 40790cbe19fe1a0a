// Project files ("._pr") read by the project configuration, with a scratch
// copy of the program data as program folder.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "platform/profile/Profile.h"
#include "project/model/ProjKonfig.h"
#include "project/model/ProjectEnvironment.h"
#include "tools/fuzz/FuzzMessageSink.h"
#include "tools/fuzz/FuzzTempDir.h"

// Stores the input as a project file and has a newly built configuration read it against a program
// folder shared by all runs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Copied once per process; without an overwrite option, a second recursive copy would throw on
  // the files already there.
  static const std::string programDir = [] {
    const auto to = fuzz::scratch().path() / "prog";
    std::filesystem::copy(SUITE_SOURCE_DIR "/progdata", to, std::filesystem::copy_options::recursive);
    return to.string() + "/";
  }();
  fuzz::installQuietSink();
  const std::string project = fuzz::scratch().file("project/p._pr");
  std::filesystem::create_directories(fuzz::scratch().path() / "project");
  fuzz::writeBytes(project, data, size);
  // The project path is the same for each input, so settings cached from an earlier run must go
  // first.
  platform::profile::clearCache();
  project::model::SimpleProjectEnvironment env(project, programDir);
  project::model::CProjKonfig konfig(env);
  konfig.ReadProjectFile();
  return 0;
}
