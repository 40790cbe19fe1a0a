// CProjektKonverter: the small upgrade steps, the type defaults, the data
// level of a controller folder and the rebuilding of the R-parameter windows.
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/text/Text.h"
#include "tarvos32/convert/CProjektKonverter.h"
#include "tarvos32/convert/ConvertConstants.h"
#include "tarvos32/convert/ProjectSteps.h"
#include "project/model/DateiHilfe.h"
#include "project/model/PathText.h"
#include "project/model/ProjKonfig.h"

using namespace tarvos32::convert;
using project::model::CDateiHilfe;
using project::model::CProjKonfig;

namespace tarvos32::convert {

// The flag is set only by a successful read, so after a failure the next call tries again. Once it
// is set, later steps keep the configuration as changed in memory instead of reading the file over
// it.
bool EnsureProjectRead(UpgradeContext& c) {
  if (c.projectRead) return true;
  c.projectRead = c.konfig.ReadProjectFile() == 0;
  return c.projectRead;
}

// An empty listing is caught before the copy is tried; otherwise the count from CopyListedFiles
// decides, and anything below 1 is a failure.
bool CopyIniTemplates(const UpgradeContext& c, const std::string& targetFolder) {
  const std::string source = c.konfig.Environment().GetProgramDir() + kIniFolder;
  CDateiHilfe files;
  std::vector<std::string> names;
  files.ListFiles(source + "*.*", names);
  return !names.empty() && files.CopyListedFiles(source, targetFolder, names) >= 1;
}

}  // namespace tarvos32::convert

// The version number is set last, so a failed read or copy leaves the configuration with its old
// one.
int CProjektKonverter::CopyTemplatesAndSetVersion(UpgradeContext& c) {
  if (!EnsureProjectRead(c)) return StepResult::kNotRead;
  if (!CopyIniTemplates(c, c.konfig.Environment().GetProjectDir())) return StepResult::kNoTemplateCopied;
  c.konfig.SetVersionNumber(c.programVersion);
  return StepResult::kOk;
}

int CProjektKonverter::SetVersionOnly(UpgradeContext& c) {
  if (!EnsureProjectRead(c)) return StepResult::kNotRead;
  c.konfig.SetVersionNumber(c.programVersion);
  return StepResult::kOk;
}

// Gives -1 when the entry is not found. The folder upgrade treats this like 0 or any other
// negative level and ends with kNoDataLevel.
int CProjektKonverter::ReadFolderPcVersion(const std::string& folder) {
  const std::string file = project::model::withSlash(folder) + kVersionFile;
  const std::string v = platform::profile::getString(file, "Version", "PC", kTypeDefaultsSentinel);
  if (v == kTypeDefaultsSentinel) return -1;
  return static_cast<int>(platform::text::toLong(v));
}

// Fills out as far as the file allows and reports a gap in the baud rate list through the result
// only. Rates are appended, so out should arrive with an empty list, as the folder upgrade passes
// it.
int CProjektKonverter::ReadTypeDefaults(const std::string& path, TypeDefaults& out) {
  namespace profile = platform::profile;
  // The sentinel as default tells a missing key from one that is present but empty.
  const auto read = [&](const std::string& key) {
    return profile::getString(path, "Steuerung", key, kTypeDefaultsSentinel, kTypeDefaultChars + 1);
  };
  int result = TypeDefaultsResult::kOk;
  const std::string count = read("AnzahlCANBaudrate");
  const long n = count == kTypeDefaultsSentinel ? 0 : platform::text::toLong(count);
  // Without a positive count neither the list nor the current number is read, and out keeps what
  // it held for both.
  if (n > 0) {
    for (long i = 1; i <= n; ++i) {
      const std::string baud = read("CANBaudrate" + std::to_string(i));
      // A gap does not end the reading: with a count of 3 and no CANBaudrate2, the list gets rates
      // 1 and 3, the remaining keys are still read and the result is kBaudMissing.
      if (baud == kTypeDefaultsSentinel) {
        result = TypeDefaultsResult::kBaudMissing;
        continue;
      }
      out.canBaudraten.push_back(baud);
    }
    const std::string current = read("AktuelleCANBaudrate");
    out.aktuelleCanBaudrate =
        current == kTypeDefaultsSentinel ? 0 : static_cast<int>(platform::text::toLong(current));
  }
  const auto textOrEmpty = [&](const char* key) {
    const std::string v = read(key);
    return v == kTypeDefaultsSentinel ? std::string() : v;
  };
  const auto numberOr = [&](const char* key, int def) {
    const std::string v = read(key);
    return v == kTypeDefaultsSentinel ? def : static_cast<int>(platform::text::toLong(v));
  };
  out.ncHidden = textOrEmpty("NCHidden");
  out.ncHiddenAktiv = textOrEmpty("NCHiddenAktiv");
  out.steuerungskennungstyp = numberOr("Steuerungskennungstyp", 0);
  out.firmwaremenu = numberOr("Firmwaremenu", kDefaultFirmwaremenu);
  return result;
}

namespace {

// The axis's R-parameter definition file: its NC program's name with "fhr"
// in place of the last three characters ("1k4.ncp" gives "1k4.fhr").
std::string DefinitionFile(const std::string& program) {
  // The test keeps the unsigned subtraction from wrapping round; a name of three characters or
  // fewer, the empty one included, leaves just the extension.
  const std::size_t keep = program.size() > 3 ? program.size() - 3 : 0;
  return program.substr(0, keep) + kRParamExtension;
}

// The definition file's text file in the interface language: the same
// folder, the language prefix, the name with "txf" after its last '.'.
std::string TextFile(const std::string& definition, const std::string& language) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0: the folder becomes empty and the
  // name is the whole string.
  const std::size_t slash = definition.rfind('/');
  const std::string folder = definition.substr(0, slash + 1);
  std::string name = definition.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  // The dot itself stays, since kTextExtension brings none: "p/1k4.fhr" splits into "p/" and
  // "1k4.fhr", is cut to "1k4." and ends as "p/", the language prefix and "1k4.txf".
  if (dot != std::string::npos) name.resize(dot + 1);
  return folder + language + name + kTextExtension;
}

// The steps build on each other: the template and the loaded table must be there before the
// windows are built, and the axis file is written only after a successful build. The first failing
// step ends the axis with its own code.
int RebuildAxis(CProjKonfig& konfig, RParamGenerator& generator, int axis, const std::string& folder) {
  std::string program;
  konfig.GetAchse(axis, program);
  if (generator.ReadFullTemplate(kRParamTemplate, kRParamWindowSection, kRParamListSection) != 0)
    return RParamResult::kTemplateUnreadable;
  const std::string definition = folder + DefinitionFile(program);
  CParamDefTabelle table;
  if (table.Load(definition) != 0) return RParamResult::kDefinitionUnreadable;
  // Only the interface language's file is tested, but when it is missing the texts are exported
  // for every entry of kTextLanguages.
  if (!platform::fs::exists(TextFile(definition, konfig.Environment().GetSprache()))) {
    for (const char* language : kTextLanguages)
      if (table.ExportTextFile(definition, language) != 0) return RParamResult::kTextsNotExported;
  }
  if (generator.BuildAxisWindows(axis, table) != 0) return RParamResult::kNotBuilt;
  if (generator.WriteAxisFile(axis) != 0) return RParamResult::kNotWritten;
  return RParamResult::kOk;
}

}  // namespace

// A failing axis does not stop the others, so as many window files as possible are renewed. Having
// no current controller is reported as kTemplateUnreadable.
int CProjektKonverter::UpdateRParamWindows(CProjKonfig& konfig, RParamGeneratorFactory* generators) {
  if (!konfig.HasCurrentController()) return RParamResult::kTemplateUnreadable;
  const std::string folder = konfig.Environment().GetProjectDir() + konfig.GetOrdnername() + "/";
  int result = RParamResult::kOk;
  // The axis count itself is included: a count of 3 gives four passes, axes 0 to 3, each with a
  // generator of its own.
  for (int axis = 0; axis <= konfig.GetAchsanzahl(); ++axis) {
    // Without a generator in this program nothing can be rebuilt.
    auto generator = generators ? generators->Create(konfig) : nullptr;
    const int code =
        generator ? RebuildAxis(konfig, *generator, axis, folder) : RParamResult::kTemplateUnreadable;
    // The last failure wins: if axis 1 gives kNotBuilt and axis 3 kNotWritten, the result is
    // kNotWritten, and a later axis that succeeds does not clear it.
    if (code != RParamResult::kOk) result = code;
  }
  return result;
}
