// Projects of an older format, opened as the program opens them: the
// project file (the input before the first separator line) decides by its
// format identifier whether the upgrade steps run in place on a copy of the
// test project "ALT" (three controllers of data levels 5 to 7, whose first
// controller's "version.txt" is the input's second file), or a 4.x project
// is converted into a new folder from a copy of the test project "ANLAGE",
// followed by the steps the program runs after it. The R-parameter windows
// are rebuilt by the mask engine's generator from the copied templates.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "tarvos32/convert/CProjektKonverter.h"
#include "tarvos32/convert/MaskRParamGenerator.h"
#include "project/model/ProjKonfig.h"
#include "project/model/ProjectEnvironment.h"
#include "tarvos32/ui/VersionIds.h"
#include "tools/fuzz/FuzzInput.h"
#include "tools/fuzz/FuzzMessageSink.h"
#include "tools/fuzz/FuzzTempDir.h"

namespace {

namespace stdfs = std::filesystem;

constexpr const char* kProgramId = "5_22m03n03d01x01k01v05";
const std::string kData = SUITE_SOURCE_DIR "/tarvos32/convert/tests/data/";

class NameDialog : public tarvos32::convert::OldProjectHost {
 public:
  NameDialog(project::model::SimpleProjectEnvironment& env, std::string parent)
      : x_env(env), x_parent(std::move(parent)) {}
  bool RunNameDialog(project::model::NewProjectPaths& paths, const std::string&,
                     const std::string&) override {
    paths.name = "NEU";
    paths.projectFolder = x_parent + "NEU";
    paths.projectFileName = "NEU._pr";
    paths.projectFilePath = paths.projectFolder + "/NEU._pr";
    stdfs::create_directories(paths.projectFolder);
    return true;
  }
  void SetProjectFile(const std::string& path) override { x_env.projectFile = path; }

 private:
  project::model::SimpleProjectEnvironment& x_env;
  std::string x_parent;
};

int runOlder(project::model::CProjKonfig& konfig, const std::string& project) {
  tarvos32::convert::MaskRParamGeneratorFactory generators;
  tarvos32::convert::UpgradeContext context{konfig, kProgramId, &generators};
  for (tarvos32::ui::UpgradeStep step : tarvos32::ui::UpgradeChain(kProgramId, project)) {
    int code = 0;
    switch (step) {
      case tarvos32::ui::UpgradeStep::TemplatesAndVersion:
        code = CProjektKonverter::CopyTemplatesAndSetVersion(context);
        break;
      case tarvos32::ui::UpgradeStep::VersionOnly:
        code = CProjektKonverter::SetVersionOnly(context);
        break;
      case tarvos32::ui::UpgradeStep::Folder:
        code = CProjektKonverter::UpgradeProjectFolder(context);
        break;
    }
    if (code != 0) return code;
  }
  return 0;
}

int runOld4x(project::model::CProjKonfig& konfig, project::model::SimpleProjectEnvironment& env,
             const std::string& root) {
  tarvos32::convert::MaskRParamGeneratorFactory generators;
  tarvos32::convert::UpgradeContext context{konfig, kProgramId, &generators};
  NameDialog dialog(env, root);
  std::string created;
  int code = CProjektKonverter::ConvertOldProject(context, dialog, created);
  if (code == 0) code = CProjektKonverter::UpgradeProjectFolder(context);
  if (code == 0) code = CProjektKonverter::CopyTemplatesAndSetVersion(context);
  return code;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string root = fuzz::scratch().path().string() + "/upgrade/";
  static const std::string program = [] {
    suite::testing::copyTree(kData + "program", root + "prog");
    return root + "prog/";
  }();
  fuzz::installQuietSink();
  std::error_code ec;
  for (const char* folder : {"ALT", "old", "NEU"}) stdfs::remove_all(root + folder, ec);
  const std::vector<std::string> files = fuzz::splitFiles(data, size, 2);

  // The format identifier picks the test project the file goes into.
  const std::string probe = root + "probe._pr";
  suite::testing::writeBytes(probe, files[0]);
  platform::profile::clearCache();
  project::model::SimpleProjectEnvironment probeEnv(probe, program);
  project::model::CProjKonfig probeKonfig(probeEnv);
  if (probeKonfig.ReadVersionNumber() != 0) return 0;
  const std::string project = probeKonfig.GetVersionNumber();
  const int kind = tarvos32::ui::CompareVersionIds(kProgramId, project);
  if (kind != 0 && kind != -2) return 0;

  const bool older = kind == 0;
  const std::string folder = root + (older ? "ALT/" : "old/");
  suite::testing::copyTree(kData + (older ? "older_m02n02d01x01k01v03" : "legacy_4_03"), folder);
  const std::string projectFile = folder + (older ? "ALT._pr" : "ANLAGE._pr");
  suite::testing::writeBytes(projectFile, files[0]);
  if (older) suite::testing::writeBytes(folder + "Eins/version.txt", files[1]);
  platform::profile::clearCache();
  project::model::SimpleProjectEnvironment env(projectFile, program);
  project::model::CProjKonfig konfig(env);
  if (older)
    runOlder(konfig, project);
  else
    runOld4x(konfig, env, root);
  return 0;
}
