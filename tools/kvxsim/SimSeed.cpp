#include "tools/kvxsim/SimSeed.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "records/CParamDefTabelle.h"
#include "tools/kvxsim/SimDataCommands.h"
#include "tools/kvxsim/SimDataSet.h"

namespace tools::kvxsim {

namespace {

constexpr int kSets = 3;  // the sets a controller keeps values in

std::string withoutSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The project file's section of the controller whose folder name is `name`.
std::string controllerSection(const std::string& projectFile, const std::string& name) {
  for (const std::string& section : platform::profile::sectionNames(projectFile))
    if (platform::profile::getString(projectFile, section, "Name Inhaltsverzeichnis", "") == name)
      return section;
  return {};
}

bool seedTable(SimState& state, char kind, int set, const std::string& path) {
  CParamDefTabelle table;
  if (!platform::fs::exists(path) || table.Load(path) != 0) return false;
  auto& definitions = state.setDefinitions[kind][set];
  definitions.clear();
  for (ParamDefEintrag* r : table.GetInFileOrder()) {
    const bool isString = r->IsString();
    state.values[kind][set][r->paramNumber] = {GetParamDefValueText(r), isString};
    // What the PC left out of the exchange never reached the controller.
    if (r->transferMark != '2') definitions[r->paramNumber] = {definitionWire(*r), isString};
  }
  return true;
}

std::string axisKey(const char* prefix, int set) {
  return std::string(prefix) + (set == 0 ? std::string("x") : std::to_string(set));
}

// The compiled program of a slot, dated as its code file, with its archive
// when there is one: the controller holds what the PC last sent.
void seedProgram(SimState& state, int slot, const std::string& controller, const std::string& source) {
  const std::string stem = source.substr(0, source.rfind('.'));
  const char type = ncTypeOfSlot(slot);
  const auto code = platform::fs::findExisting(controller + "/" + stem + ".cod");
  if (type == '\0' || !platform::fs::isPlainName(stem) || !code) return;
  SimNcProgram p;
  const auto when = platform::fs::modificationTime(*code);
  if (platform::fs::readFile(*code, p.code) != platform::fs::kOk || !when) return;
  const std::time_t t = static_cast<std::time_t>(*when);
  std::tm tm{};
  localtime_r(&t, &tm);
  char date[32];
  if (std::strftime(date, sizeof date, "%Y%m%d%H%M%S", &tm) != 14) return;
  p.date = date;
  if (const auto zip = platform::fs::findExisting(controller + "/" + stem + ".zip");
      zip && platform::fs::readFile(*zip, p.archive) == platform::fs::kOk && !p.archive.empty()) {
    // The archive digits the programs were sent with, from the folder's
    // archive settings; without them, archive and sources.
    const std::string settings = controller + "/pj.ini";
    const std::string active = platform::profile::getString(settings, "Archivierung", "Aktiv", "1");
    p.archiveDigit = active == "1" ? '1' : '0';
    p.sourceDigit = p.archiveDigit == '1' &&
                            platform::profile::getString(settings, "Archivierung", "NC-Quelle", active) == "1"
                        ? '1'
                        : '0';
    if (p.archiveDigit != '1') p.archive.clear();
  }
  state.ncPrograms[type] = p;
}

// Bus table, curve tables and synchronous-run settings of the folder; false
// when its bus table cannot be read.
bool seedBlocks(SimState& state, const std::string& controller, const std::string& projectFile) {
  state.busTable.clear();
  const auto table = platform::fs::findExisting(controller + "/bustabelle.abs");
  if (table && !loadBusTable(state, *table)) return false;
  const std::string kuDef = controller + "/ku.def";
  const std::string curveFile = platform::profile::getString(kuDef, "Allg", "Dateiname", "kurven.kuv");
  if (platform::fs::isPlainName(curveFile)) {
    if (const auto curves = platform::fs::findExisting(controller + "/" + curveFile))
      loadCurveFile(state, *curves);
  }
  state.syncRun = syncRunBlock(projectFile, state.station);
  return true;
}

// The replies the folder's check script expects of the firmware monitor
// (groups of command, reply and error code; "//" starts a comment): the
// controller gives them, so that the check of any folder passes. Answers set
// before (on the command line) stay.
void seedMonitorAnswers(SimState& state, const std::string& controller) {
  const auto script = platform::fs::findExisting(controller + "/Pruefen.script");
  std::string text;
  if (!script || platform::fs::readFile(*script, text) != platform::fs::kOk) return;
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string line = text.substr(at, end - at);
    at = end + 1;
    line.erase(std::min(line.find("//"), line.size()));
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  for (std::size_t i = 0; i + 1 < lines.size(); i += 3)
    state.monitorAnswers.try_emplace(lines[i], lines[i + 1]);
}

}  // namespace

int seedFromController(SimState& state, const std::string& folder, std::string& error) {
  const std::string controller = withoutSlash(folder);
  const std::filesystem::path path(controller);
  const std::string project = path.parent_path().string();
  const std::string name = path.filename().string();
  const auto files = platform::fs::list(project, "*._pr");
  if (files.empty()) {
    error = "no project file (*._pr) beside " + controller;
    return -1;
  }
  const std::string projectFile = platform::fs::join(project, files.front());
  const std::string section = controllerSection(projectFile, name);
  if (section.empty()) {
    error = "the project file names no controller folder " + name;
    return -1;
  }
  state.identification = identificationOf(projectFile, section, name);
  if (!seedBlocks(state, controller, projectFile)) {
    error = "cannot read " + controller + "/bustabelle.abs";
    return -1;
  }
  for (int set = 0; set < kSets; ++set) {
    const std::string md = platform::profile::getString(projectFile, section, axisKey("MD Achse ", set), "");
    if (!md.empty() && platform::fs::isPlainName(md) && !seedTable(state, 'M', set, controller + "/" + md)) {
      error = "cannot read " + controller + "/" + md;
      return -1;
    }
    const std::string nc =
        platform::profile::getString(projectFile, section, axisKey("NC-Prog. Achse ", set), "");
    const std::string fhr = nc.substr(0, nc.find_first_of(". ")) + ".fhr";
    if (!nc.empty() && platform::fs::isPlainName(fhr) && seedTable(state, 'R', set, controller + "/" + fhr))
      state.rFileNames[set] = fhr;
    if (!nc.empty() && nc.find(' ') != std::string::npos && nc.substr(nc.rfind(' ') + 1) == "1")
      seedProgram(state, set, controller, nc.substr(0, nc.rfind(' ')));
  }
  seedMonitorAnswers(state, controller);
  return 0;
}

}  // namespace tools::kvxsim
