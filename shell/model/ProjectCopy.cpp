/*
 * Copies a project in two stages: the files directly in its directory, then those of each
 * controller's folder. Controllers are reached by selecting them one at a time in the shared
 * CProjKonfig, so the selection changes during the copy and is put back afterwards. An error stops
 * the run at once, and files copied by then stay in the target.
 */
#include "shell/model/ProjectCopy.h"

#include <vector>

#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "shell/model/DateiHilfe.h"
#include "shell/model/ModelConstants.h"
#include "shell/model/PathText.h"
#include "shell/model/ProjKonfig.h"

namespace shell::model {
namespace {

// A copy never follows a symbolic link out of the project: such entries are
// left out.
void dropEscapes(const std::string& folder, std::vector<std::string>& names) {
  std::erase_if(names, [&](const std::string& name) { return !platform::fs::confine(folder, name); });
}

int copyControllers(CProjKonfig& konfig, const std::string& projectDir, const std::string& target) {
  CDateiHilfe helper;
  const long count = platform::text::toLong(konfig.GetControllerCountText());
  for (int i = 0; i < count; ++i) {
    if (konfig.SelectController(i) != 0) return -4;
    const std::string folder = konfig.GetOrdnername();
    // The name is appended to both source and target paths, so it must be a single plain name
    // before either is used.
    if (!platform::fs::isPlainName(folder, kTextChars)) return -4;
    if (!platform::fs::confine(projectDir, folder)) return -4;
    std::vector<std::string> names;
    helper.ListFiles(projectDir + folder + "/*.*", names);
    dropEscapes(projectDir + folder, names);
    if (helper.CreateFolder(target + folder + "/") != 0) return -5;
    // Zero counts as failure here, whereas zero project files do not.
    if (helper.CopyListedFiles(projectDir + folder + "/", target + folder + "/", names) <= 0) return -6;
  }
  return 0;
}

}  // namespace

int CopyProjectFiles(CProjKonfig& konfig, const std::string& target) {
  CDateiHilfe helper;
  const std::string to = withSlash(target);
  const int created = helper.CreateFolder(to);
  if (created != 0) return created > 0 ? 1 : -1;
  const std::string projectDir = withSlash(konfig.Environment().GetProjectDir());
  std::vector<std::string> names;
  helper.ListFiles(projectDir + "*.*", names);
  dropEscapes(projectDir, names);
  const int copied = helper.CopyListedFiles(projectDir, to, names);
  if (copied < 0) return -2;
  // With no project file copied the run ends successfully, and no controller folder is visited.
  if (copied == 0) return 0;
  const int saved = konfig.GetCurrentIndex();
  const int result = copyControllers(konfig, projectDir, to);
  // Runs after a failed controller copy as well, because copyControllers reports errors by return
  // value.
  konfig.SelectController(saved);
  return result;
}

}  // namespace shell::model
