/*
 * Reads the start arguments, checks them and applies them to the project file, its pj.ini and the
 * main window through CommandLineHost. Without a known option the arguments together are the
 * project path. Otherwise the project is set first, then the further options are collected, and
 * the controller number decides whether the controller settings are applied.
 * RenameControllerFolder keeps the folder on disk and its name in the project file in step.
 */
#include "tarvos32/ui/CommandLine.h"

#include <array>

#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/profile/ProfileDocument.h"
#include "platform/text/Text.h"
#include "project/model/DateiHilfe.h"
#include "project/model/Messages.h"
#include "project/model/ModelConstants.h"
#include "project/model/PathText.h"

namespace tarvos32::ui {

using project::model::Message;
using project::model::showMessage;

namespace {

// The comparison is case-sensitive: "/P:x" is no option and, given alone, is taken as a project
// path.
bool isOption(const std::string& arg) {
  static const std::array<const char*, 9> names = {
      "/p:", "/s:", "/n:", "/a:", "/c:", "/x:", "/y:", "/dx:", "/dy:"};
  for (const char* name : names) {
    if (arg.rfind(name, 0) == 0) return true;
  }
  return false;
}

// A decimal number with nothing after it.
bool readNumber(const std::string& text, long& number) {
  // "-5" and "+3" pass; "-", "12a" and an empty text fail and leave number unchanged.
  std::string_view t = platform::text::trim(text);
  if (t.empty()) return false;
  std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i == t.size()) return false;
  for (std::size_t k = i; k < t.size(); ++k) {
    if (t[k] < '0' || t[k] > '9') return false;
  }
  number = platform::text::toLong(t);
  return true;
}

// Sections count from 1: controller 2 is "Steuerung2".
std::string section(int controller) { return platform::text::format("Steuerung%d", controller); }

struct Options {
  std::string value[8];
  int present[8] = {};
};
// Order of the further options as they are checked.
constexpr std::array<const char*, 8> kFurther = {"/n:", "/a:", "/c:", "/x:", "/y:", "/dx:", "/dy:", "/s:"};
// Must keep the order of kFurther, because the parsing loop fills Options by the index of that
// table.
enum { kN, kA, kC, kX, kY, kDx, kDy, kS };

// An option that is absent writes nothing and counts as success. Returns 0 or 1, so that the
// caller can add up the errors.
int applyRange(const Options& o, int index, int maximum, const char* key, int message,
               const std::string& file, int controller) {
  if (!o.present[index]) return 0;
  int number = static_cast<int>(platform::text::toLong(o.value[index]));
  if (number < 1 || number > maximum) {
    showMessage(Message().text(message, {static_cast<long long>(number)}));
    return 1;
  }
  const int error =
      platform::profile::writeString(file, section(controller), key, platform::text::format("%d", number));
  if (error == 0) return 0;
  project::model::CDateiHilfe().ShowFileError(file, error);
  return 1;
}

bool readControllerNumber(const Options& o, CommandLineHost& host, int& controller) {
  controller = -1;
  host.SetCommandLineController(-1);
  if (!o.present[kS]) return true;
  long number = 0;
  if (!readNumber(o.value[kS], number)) {
    showMessage(Message().text(18083));
    return false;
  }
  // The host counts controllers from 0, the option and the sections from 1: "/s:2" gives the host
  // 1 and leaves 2 in controller.
  host.SetCommandLineController(static_cast<int>(number - 1));
  std::string count = platform::profile::getString(host.GetProjectFile(), "Projekt", "Steuerungsanzahl",
                                                   project::model::kLayoutLeer);
  // A missing count is taken as 0, so every number is then refused.
  long total = count == project::model::kLayoutLeer ? 0 : platform::text::toLong(count);
  if (number < 1 || number > total) {
    showMessage(Message().text(18084, {static_cast<long long>(number)}));
    return false;
  }
  controller = static_cast<int>(number);
  return true;
}

bool applyControllerSettings(const Options& o, CommandLineHost& host, int controller) {
  // A failed rename ends here, before address or port is written. Those two are both tried, so
  // each can show its own message.
  if (o.present[kN] && RenameControllerFolder(o.value[kN], controller, host) != 0) return false;
  const std::string file = host.GetProjectFile();
  int errors = applyRange(o, kA, kMaxAddress, "Adresse", 18085, file, controller);
  errors += applyRange(o, kC, kMaxComPort, "COM", 18086, file, controller);
  return errors == 0;
}

bool applyWindowPosition(const Options& o, CommandLineHost& host, int& maximise) {
  const std::string pjIni = host.GetProjectDir() + "pj.ini";
  // All four values are needed; with fewer, the given ones are ignored and the stored position is
  // used.
  if (o.present[kX] && o.present[kY] && o.present[kDx] && o.present[kDy]) {
    long v[4];
    const int order[4] = {kX, kY, kDx, kDy};
    for (int i = 0; i < 4; ++i) {
      if (!readNumber(o.value[order[i]], v[i])) {
        showMessage(Message().text(18088));
        return false;
      }
    }
    host.SetMainWindowRect(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
    std::string text = platform::text::format("%ld,%ld,%ld,%ld", v[0], v[1], v[2], v[3]);
    if (platform::profile::writeString(pjIni, "PosWindows", "WinHaupt", text) != 0) {
      showMessage(Message().text(18087));
      return false;
    }
    return true;
  }
  std::string stored = platform::profile::getString(
      pjIni, "PosWindows", "WinHaupt", project::model::kLayoutLeer, project::model::kDefaultValueChars + 1);
  int l = 0, t = 0, w = 0, h = 0;
  // Four numbers such as "10,20,800,600" restore the window; a missing or shorter text maximises
  // it.
  if (std::sscanf(stored.c_str(), "%d,%d,%d,%d", &l, &t, &w, &h) == 4) {
    host.SetMainWindowRect(l, t, w, h);
  } else {
    maximise = 1;
  }
  return true;
}

}  // namespace

// Returns 0 only for an option that is there without a usable value. An absent option gives 1 with
// present 0, so callers must look at both. The first match wins, and "/x:" does not match "/dx:"
// because the name must stand at the start.
int GetCommandLineOption(const std::vector<std::string>& args, const std::string& name, std::string& value,
                         int& present) {
  present = 0;
  value.clear();
  for (const std::string& arg : args) {
    if (arg.rfind(name, 0) != 0) continue;
    present = 1;
    std::string rest = arg.substr(name.size());
    if (!rest.empty() && rest[0] == '"') {
      auto close = rest.find('"', 1);
      if (close == std::string::npos) return 0;
      // For "ab" in quotes the closing quote is at 3, so two characters are taken. Text after that
      // quote is dropped.
      value = std::string(platform::text::trim(rest.substr(1, close - 1)));
      return value.empty() ? 0 : 1;
    }
    // The whole argument is the value: the shell has already split at blanks.
    if (rest.empty() || rest[0] == ' ') return 0;
    value = rest;
    return 1;
  }
  return 1;
}

int ParseCommandLineOptions(const std::vector<std::string>& args, int& maximise, int& projectOnCommandLine,
                            CommandLineHost& host) {
  bool anyOption = false;
  for (const auto& arg : args) anyOption = anyOption || isOption(arg);
  if (!anyOption) {
    std::string path;
    // A path with blanks arrives in pieces: "my" and "project.x" become "my project.x" again.
    for (const auto& arg : args) path += (path.empty() ? "" : " ") + arg;
    host.SetProjectFile(path);
    maximise = 1;
    projectOnCommandLine = 1;
    return 1;
  }
  maximise = 0;
  std::string project;
  int present = 0;
  if (!GetCommandLineOption(args, "/p:", project, present)) {
    showMessage(Message().text(18080, {std::string("/p:")}));
    return 0;
  }
  if (!present) return showMessage(Message().text(18081)), 0;
  if (host.SetProjectFile(project) != 0) return showMessage(Message().text(18091)), 0;
  if (!platform::fs::exists(project) || platform::fs::isDirectory(project)) {
    return showMessage(Message().text(18082)), 0;
  }
  Options o;
  for (std::size_t i = 0; i < kFurther.size(); ++i) {
    // All options are read before one is applied, so a malformed last option stops the start
    // before a setting is written.
    if (!GetCommandLineOption(args, kFurther[i], o.value[i], o.present[i])) {
      showMessage(Message().text(18080, {std::string(kFurther[i])}));
      return 0;
    }
  }
  int controller = -1;
  bool ok = readControllerNumber(o, host, controller);
  // Without "/s:" the controller stays -1, and "/n:", "/a:" and "/c:" have no effect.
  if (ok && controller > 0) ok = applyControllerSettings(o, host, controller);
  // The window position is read and written even after an error above.
  ok = applyWindowPosition(o, host, maximise) && ok;
  projectOnCommandLine = 1;
  return ok ? 1 : 0;
}

// Renames the folder on disk first and then records the name. Returns 0 when done or already so
// named, 1 for a name that is too long, 2 when the target folder exists, and 3 when a name is not
// usable or the rename or the write fails. The controller counts from 1.
int RenameControllerFolder(const std::string& newNameIn, int controller, CommandLineHost& host) {
  // Typed on this system (UTF-8); the project file keeps the name as text of its code page.
  const std::string newName = project::model::withoutTrailingSeparators(newNameIn);
  const std::string newText = platform::fs::textName(newName);
  if (newText.size() > static_cast<std::size_t>(kMaxFolderNameChars)) {
    showMessage(Message().text(18092, {static_cast<long long>(kMaxFolderNameChars)}));
    return 1;
  }
  const std::string file = host.GetProjectFile();
  std::string current = project::model::withoutTrailingSeparators(platform::profile::getString(
      file, section(controller), "Name Inhaltsverzeichnis", project::model::kLayoutLeer));
  // Letter case is ignored, so changing "mill" to "MILL" does nothing and reports success.
  if (platform::text::equalsNoCase(current, newText)) return 0;
  // The name becomes a folder of the project: one plain name that the file can hold.
  if (!platform::fs::isPlainName(newText, kMaxFolderNameChars) || !platform::fs::hasTextName(newName) ||
      !platform::fs::isPlainName(current)) {
    showMessage(Message().text(18090, {newText}));
    return 3;
  }
  const std::string dir = host.GetProjectDir();
  const std::string target = dir + platform::fs::diskName(newText);
  // Checked before renaming, so a folder that already has this name is not touched.
  if (platform::fs::isDirectory(target)) {
    showMessage(Message().text(18089, {newText}));
    return 2;
  }
  // The stored name is first matched to the spelling found on disk; the path found is kept in
  // source, as the way back needs it.
  auto source = platform::fs::findExisting(dir + platform::fs::existingDiskName(dir, current));
  if (!source || platform::fs::renamePath(*source, target) != 0) {
    showMessage(Message().text(18090, {newText}));
    return 3;
  }
  // Both keys at once; a project file that cannot be written would name a
  // folder that is gone, so the folder goes back.
  const int error = platform::profile::update(file, [&](platform::profile::ProfileDocument& doc) {
    // One update holds both changes, so the new folder name and the emptied "Name" are written
    // together.
    doc.set(section(controller), "Name Inhaltsverzeichnis", newText);
    doc.set(section(controller), "Name", "");
    return true;
  });
  if (error == 0) return 0;
  platform::fs::renamePath(target, *source);
  project::model::CDateiHilfe().ShowFileError(file, error);
  return 3;
}

}  // namespace tarvos32::ui
