/*
 * Collects version texts from the description files of installed version folders and puts them in
 * order. BuildVersionList forms the folder of a type, lets FindVersionFolders gather the versions
 * and sorts them upwards. FilterNewerVersions expects a list in that order, since it turns the
 * list round without sorting it.
 */
#include "brixel/core/VersionSearch.h"

#include <algorithm>

#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/text/Text.h"
#include "project/model/ModelConstants.h"
#include "project/model/PathText.h"

namespace brixel {
namespace {

constexpr const char* kLeer = project::model::kLeer;

bool knownGeneration(const std::string& pc) { return pc.size() == 1 && pc[0] >= '5' && pc[0] <= '9'; }

}  // namespace

int FindVersionFolders(const std::string& folder, const std::string& pattern, const std::string& file,
                       const std::string& section, const std::string& key,
                       std::vector<std::string>& versions) {
  const std::string where = project::model::withSlash(folder);
  std::vector<std::string> entries = platform::fs::list(where, pattern, true, true);
  // The last entry that decides sets the result, so the order of names has to be fixed before the
  // loop.
  std::sort(entries.begin(), entries.end(), platform::text::lessNoCase);
  int result = 0;
  for (const auto& entry : entries) {
    const std::string path = where + entry + "/" + file;
    std::string version = platform::profile::getString(path, section, key, kLeer);
    if (version == kLeer) version = platform::profile::getString(path, section, "vers", kLeer);
    if (version == kLeer) {
      // A later entry that is taken sets the result back to 1, while versions found earlier stay
      // in the list even when -1 is returned.
      result = -1;
      continue;
    }
    // An entry skipped here or by the firmware check leaves the result as it was.
    if (!knownGeneration(platform::profile::getString(path, section, "PC", kLeer))) continue;
    const std::string firmware = platform::profile::getString(path, section, "Firmware", kLeer);
    if (firmware != "1" && firmware != kLeer) continue;
    result = 1;
    versions.push_back(version);
  }
  return result;
}

int BuildVersionList(const std::string& programFolder, const std::string& type,
                     std::vector<std::string>& versions) {
  versions.clear();
  if (!platform::fs::isPlainName(type)) return -1;
  const std::string folder = project::model::withSlash(programFolder) + platform::fs::diskName(type) + "/";
  if (FindVersionFolders(folder, "ver*.*", "version.txt", "Version", "HauptVers", versions) < 0) return -1;
  // Stable, so versions that compare equal keep the order of their folder names.
  std::stable_sort(versions.begin(), versions.end(), [](const std::string& a, const std::string& b) {
    return platform::text::compareVersions(a, b) < 0;
  });
  return 0;
}

int FilterNewerVersions(const std::string& mainVersion, std::vector<std::string>& versions) {
  if (versions.empty()) return -1;
  // A version equal to mainVersion goes as well. If none is left, the result is still 0, with an
  // empty list.
  std::erase_if(versions,
                [&](const std::string& v) { return platform::text::compareVersions(mainVersion, v) >= 0; });
  std::reverse(versions.begin(), versions.end());
  return 0;
}

}  // namespace brixel
