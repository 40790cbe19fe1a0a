/*
 * Finds help and picture files through numbered name and path entries in INI files. The
 * controller's own file is asked first, then Hilfe.ini of its type. ResolveRoot() turns a path
 * entry into a folder, and pickLanguageFile() adds the language prefix and tries English as the
 * fallback. The finders return 1 with the path in out, or 0, and report failures through messages
 * that FindHelpFile() can suppress.
 */
#include "tarvos32/ui/CHilfe.h"

#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/text/Text.h"
#include "platform/ui/HelpWindow.h"
#include "project/model/Messages.h"
#include "project/model/ModelConstants.h"
#include "project/model/PathText.h"

namespace tarvos32::ui {

using project::model::kProfileLeer;
using project::model::Message;
using project::model::showMessage;

namespace {

constexpr std::size_t kHelpBuffer = 257;

std::string read(const std::string& file, const std::string& section, const std::string& key) {
  // The default value marks a missing key, which present() then treats like an empty one.
  return platform::profile::getString(file, section, key, kProfileLeer, kHelpBuffer);
}

bool present(const std::string& value) { return value != kProfileLeer && !value.empty(); }

bool isFolder(const std::string& path) { return platform::fs::isDirectory(path); }

}  // namespace

// Ends with a slash, while the type and controller folders do not, so callers add one there.
std::string CHilfe::generalFolder() const { return m_env.programDir + "Hilfe/Allgemein/"; }
std::string CHilfe::typeFolder() const { return m_env.programDir + m_env.controllerType; }
std::string CHilfe::controllerFolder() const { return m_env.projectDir + m_env.controllerFolder; }

bool CHilfe::controllerFolderInside() const {
  return platform::fs::confine(m_env.projectDir, m_env.controllerFolder).has_value();
}

// Returns 0 with root set, 1 for a path entry it cannot use and 2 when the type folder is missing.
// "ALLGEMEIN + Extra" gives the general folder plus "Extra/", provided that sub-folder exists.
// root is empty after a failure.
int CHilfe::ResolveRoot(const std::string& value, std::string& root) const {
  root.clear();
  const auto blank = value.find(' ');
  const std::string word = value.substr(0, blank);
  std::string base;
  if (word == "ALLGEMEIN")
    base = generalFolder();
  else if (word == "STEUERUNG")
    base = typeFolder();
  else if (word == "PROJEKT" && controllerFolderInside())
    base = controllerFolder();
  else
    return 1;
  // With an empty type the folder would be the program folder itself, so an existing folder is not
  // enough.
  if (word == "STEUERUNG" && (m_env.controllerType.empty() || !isFolder(base))) return 2;
  base = project::model::withoutTrailingSeparators(base);
  std::string rest = blank == std::string::npos ? std::string() : value.substr(blank);
  if (!platform::text::trim(rest).empty()) {
    // blanks, "+", at least one blank, then a sub-folder
    std::size_t i = rest.find_first_not_of(' ');
    // The length is tested before the character after "+" is read. "ALLGEMEIN +Extra" is refused
    // for lack of a blank.
    if (rest[i] != '+' || i + 1 >= rest.size() || rest[i + 1] != ' ') return 1;
    std::string sub(platform::text::trim(rest.substr(i + 1)));
    while (!sub.empty() && (sub.front() == '\\' || sub.front() == '/')) sub.erase(0, 1);
    sub = project::model::withoutTrailingSeparators(sub);
    // The sub-folder stays inside its root.
    auto confined = platform::fs::confine(base, platform::fs::fromStored(sub));
    // An entry that names no sub-folder after the "+", or only separators, counts as an error and
    // does not fall back to the root.
    if (sub.empty() || !confined || !isFolder(*confined)) return 1;
    base = *confined;
  }
  root = base + "/";
  return 0;
}

// With the language "d_" and the name "main.chm" it tries d_main.chm, then e_main.chm. out is
// written only when a file is found.
int CHilfe::pickLanguageFile(const std::string& root, const std::string& name, std::string& out,
                             int showErrors) const {
  const std::string candidate = root + m_env.sprache + name;
  if (platform::ui::helpFileExists(candidate)) return out = candidate, 1;
  // For English there is no second candidate, so the message below names a single file.
  if (m_env.sprache != "e_") {
    const std::string english = root + "e_" + name;
    if (platform::ui::helpFileExists(english)) return out = english, 1;
    if (showErrors) showMessage(Message().text(16138, {candidate, english}));
    return 0;
  }
  if (showErrors) showMessage(Message().text(16137, {candidate}));
  return 0;
}

int CHilfe::FindHelpFile(const std::string& key, int n, std::string& out, int showErrors) const {
  const std::string nameKey = "Dateiname" + std::to_string(n);
  const std::string pathKey = "Pfad" + std::to_string(n);
  std::string file = controllerFolder() + "/" + key + ".ini";
  std::string section = "CHM";
  std::string name = read(file, section, nameKey);
  std::string path = read(file, section, pathKey);
  // Name and path must come from the same file. If either is missing, both are read again from the
  // type's file, where the section is the key in capitals.
  if (!present(name) || !present(path)) {
    file = typeFolder() + "/Hilfe.ini";
    section = platform::text::toUpperAscii(key);
    name = read(file, section, nameKey);
    path = read(file, section, pathKey);
  }
  // Decides only which message appears: a missing entry, or a type folder that is not there.
  const bool typeThere = !m_env.controllerType.empty() && isFolder(typeFolder());
  if (!present(name) || !present(path)) {
    if (!showErrors) return 0;
    if (typeThere)
      showMessage(Message().text(16135, {key, section}));
    else
      showMessage(Message().text(16155, {m_env.controllerType, m_env.controllerType}));
    return 0;
  }
  std::string root;
  int rc = ResolveRoot(path, root);
  // file and section still name the source that supplied the path, so the message points at the
  // right entry.
  if (rc == 1 && showErrors) showMessage(Message().text(16136, {file, section, pathKey, path}));
  if (rc == 2 && showErrors) showMessage(Message().text(16155, {m_env.controllerType, m_env.controllerType}));
  if (rc != 0) return 0;
  return pickLanguageFile(root, name, out, showErrors);
}

int CHilfe::FindGeneralHelpFile(int n, std::string& out) const {
  const std::string table = generalFolder() + "main.ini";
  std::string name = read(table, "CHM", "Dateiname" + std::to_string(n));
  // This table needs no path entry, since its files lie directly in the general folder.
  if (!present(name)) {
    showMessage(Message().text(16146, {table}));
    return 0;
  }
  return pickLanguageFile(generalFolder(), name, out, 1);
}

int CHilfe::FindPictureFile(int n, std::string& out) const {
  const std::string nameKey = "Dateiname" + std::to_string(n);
  const std::string pathKey = "Pfad" + std::to_string(n);
  std::string file = controllerFolder() + "/pj.ini";
  std::string name = read(file, "BMP", nameKey);
  std::string path = read(file, "BMP", pathKey);
  if (!present(name) || !present(path)) {
    file = typeFolder() + "/Hilfe.ini";
    name = read(file, "BMP", nameKey);
    path = read(file, "BMP", pathKey);
  }
  if (!present(name) || !present(path)) {
    if (!m_env.controllerType.empty() && isFolder(typeFolder())) showMessage(Message().text(16147));
    return 0;
  }
  std::string root;
  // The whole entry must be one of the three words; a "+" with a sub-folder is not accepted for
  // pictures.
  if (path == "ALLGEMEIN")
    root = generalFolder();
  else if (path == "STEUERUNG")
    root = typeFolder() + "/";
  else if (path == "PROJEKT")
    root = controllerFolder() + "/";
  else
    return showMessage(Message().text(16148, {file, std::string("BMP"), pathKey, path})), 0;
  // Ends without a message, just as missing entries do above when the type folder is absent.
  if (path == "STEUERUNG" && !isFolder(typeFolder())) return 0;
  // The picture is named by a file inside its root, nothing else; a
  // controller folder that is a link out of the project is no root.
  auto candidate = platform::fs::confine(root, platform::fs::fromStored(name));
  if (path == "PROJEKT" && !controllerFolderInside()) candidate.reset();
  // A folder also exists, so it is excluded separately. No result from confine() means that the
  // name leads out of the root.
  if (!candidate || !platform::fs::exists(*candidate) || isFolder(*candidate)) {
    showMessage(Message().text(16149, {root + name}));
    return 0;
  }
  out = *candidate;
  return 1;
}

}  // namespace tarvos32::ui
