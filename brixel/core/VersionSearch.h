#pragma once
// The installed firmware versions of a controller type: the folders
// "ver..." of the type's folder in the program folder whose "version.txt"
// names a version of a data generation the conversion knows.

#include <string>
#include <vector>

namespace brixel {

// Entries of folder matching pattern (folders and files alike) whose
// "<entry>/<file>" has [section] key (else "vers"), "PC" one of "5" to "9"
// and "Firmware" "1" or absent; their versions are appended to versions.
// 1 when the last entry that decided was taken, -1 when it had no version
// key, 0 when no entry decided.
int FindVersionFolders(const std::string& folder, const std::string& pattern, const std::string& file,
                       const std::string& section, const std::string& key,
                       std::vector<std::string>& versions);

// The installed versions of the type, oldest first (platform::text::compareVersions);
// 0, or -1 when the search failed.
int BuildVersionList(const std::string& programFolder, const std::string& type,
                     std::vector<std::string>& versions);

// Keeps the versions newer than mainVersion, newest first; -1 when the list
// was empty on entry, 0 otherwise.
int FilterNewerVersions(const std::string& mainVersion, std::vector<std::string>& versions);

}  // namespace brixel
