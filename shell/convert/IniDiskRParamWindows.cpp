/*
 * Regenerates the window files of the selected controller, one axis after another.
 * UpdateRParamWindows derives the controller folder from the project directory and folder name,
 * then hands each axis index to RebuildAxis, which reads the template, loads the axis's
 * definitions, exports missing text files, builds the windows and writes them. The first step that
 * fails ends that axis only; the loop still visits the remaining ones.
 */
#include "shell/convert/IniDiskRParamWindows.h"

#include "masks/core/CRParamFensterGenerator.h"
#include "masks/core/RParamProjectInput.h"
#include "platform/fs/Fs.h"
#include "records/CParamDefTabelle.h"
#include "shell/model/ProjKonfig.h"

namespace shell::convert {

namespace R = RParamWindowsResult;

namespace {

// An axis's NC program name ("1k4.ncp") with "fhr" in place of its last
// three characters names its R-parameter definitions.
std::string DefinitionName(const std::string& program) {
  // "1k4.ncp" has 7 characters, so 4 are kept and the result is "1k4.fhr"; a name of three
  // characters or fewer gives plain "fhr".
  const std::size_t keep = program.size() > 3 ? program.size() - 3 : 0;
  return program.substr(0, keep) + "fhr";
}

// "<folder>/<prefix><name with txf in place of its extension>".
std::string TextFileName(const std::string& folder, const std::string& prefix, const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return folder + prefix + (dot == std::string::npos ? name : name.substr(0, dot)) + ".txf";
}

}  // namespace

int IniDiskRParamWindows::UpdateRParamWindows(shell::model::CProjKonfig& konfig) {
  if (!konfig.HasCurrentController()) return R::kNoDefinition;
  const std::string folder = konfig.Environment().GetProjectDir() + konfig.GetOrdnername() + "/";
  int result = R::kOk;
  // The bound is inclusive, so Achsanzahl 2 visits axes 0, 1 and 2. A later success does not clear
  // an earlier code: -2 on axis 0 followed by 0 on the others returns -2.
  for (int axis = 0; axis <= konfig.GetAchsanzahl(); ++axis)
    if (const int code = RebuildAxis(konfig, folder, axis)) result = code;
  return result;
}

int IniDiskRParamWindows::RebuildAxis(shell::model::CProjKonfig& konfig, const std::string& folder,
                                      int axis) {
  std::string program;
  konfig.GetAchse(axis, program);
  const std::string name = DefinitionName(program);
  masks::CRParamFensterGenerator generator(masks::RParamInputFromProject(konfig));
  if (generator.ReadGroupTemplate(masks::kRParamTemplateFile, "Uebersicht", "Gruppe") != 0)
    return R::kNoTemplate;
  CParamDefTabelle table;
  if (table.Load(folder + name) != 0) return R::kNoDefinition;
  // Only the file of the current language is looked for, e.g. "d_1k4.txf" for "1k4.fhr", yet its
  // absence exports all three languages.
  if (!platform::fs::exists(TextFileName(folder, konfig.Environment().GetSprache(), name))) {
    for (const char* prefix : {"d_", "e_", "i_"})
      if (table.ExportTextFile(folder + name, prefix) != 0) return R::kNoTextFiles;
  }
  if (generator.BuildAxisWindows(axis, table) != 0) return R::kNotBuilt;
  if (generator.WriteAxisFile(axis) != 0) return R::kNotWritten;
  return R::kOk;
}

}  // namespace shell::convert
