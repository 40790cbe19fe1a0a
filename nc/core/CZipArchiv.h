#pragma once
// Packs and unpacks NC program archives. Entries carry plain file names only,
// packed with deflate at the highest level. Unpacking checks the whole archive
// before anything is written and replaces the target folder's files as one
// set, so that a refused or damaged archive, a failed write or a crash leaves
// the target folder as it was. Results are the codes of nc::ZipResult.

#include <string>
#include <vector>

namespace nc {

class CZipArchiv {
 public:
  // Packs the listed files of folder (their names only, without any folder
  // part) into archivePath, which is replaced whole or left as it was.
  int PackArchive(const std::string& archivePath, const std::vector<std::string>& names,
                  const std::string& folder) const;
  // Unpacks every entry of archiveFolder/archiveName into targetFolder,
  // replacing files of the same name (letter case ignored) without a question.
  int UnpackArchive(const std::string& archiveName, const std::string& archiveFolder,
                    const std::string& targetFolder) const;
};

}  // namespace nc
