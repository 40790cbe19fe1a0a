#pragma once
// File and folder operations of the shell with one uniform message for every
// failed file operation. Stateless. Paths may come in the stored form with
// '\\'; names are looked up without regard to letter case; patterns use the
// Windows wildcards. A file whose owner may not write it counts as read-only.

#include <string>
#include <vector>

#include "project/model/Messages.h"

namespace project::model {

// 18015, the error number, 18020 [, "\n\n" path] [, "\n" and the cause in
// words: 18028 for access denied, our own texts for the other causes a user
// can mend (a full disk, a missing file, a file in use, ...)].
Message FileErrorMessage(const std::string& path, int error);
// The text number of a file error's cause in words; 0 when it has none.
int FileErrorCause(int error);

// While one lives, CDateiHilfe::ShowFileError keeps the first file error it
// is given instead of showing it, so that the caller names it in its own
// message: one box for one failure. Scopes nest; the innermost keeps it.
class FileErrorCapture {
 public:
  FileErrorCapture();
  ~FileErrorCapture();
  FileErrorCapture(const FileErrorCapture&) = delete;
  FileErrorCapture& operator=(const FileErrorCapture&) = delete;

  bool Captured() const { return x_captured; }
  // Appends "\n\n" and the kept error to message; nothing when none was kept.
  void AppendTo(Message& message) const;
  // Takes the error when none is kept yet; false when no scope is open.
  static bool Keep(const Message& error);

 private:
  FileErrorCapture* x_outer;
  bool x_captured = false;
  Message x_error;
};

class CDateiHilfe {
 public:
  // Shows FileErrorMessage, or hands it to the open FileErrorCapture.
  void ShowFileError(const std::string& path, int error) const;

  std::string SplitPath(std::string& path) const;
  void ListFiles(const std::string& pattern, std::vector<std::string>& names) const;
  void ListFolders(const std::string& pattern, std::vector<std::string>& names) const;
  int FileExists(const std::string& pathOrPattern) const;
  int FolderExists(const std::string& path) const;
  int DeleteFiles(const std::string& pattern) const;
  int DeleteFilesForced(const std::string& pattern) const;
  int DeleteSingleFile(const std::string& path) const;
  int DeleteTree(const std::string& pattern) const;
  int RemoveFolderTree(const std::string& pattern) const;
  int CreateFolderEx(const std::string& path, int report) const;
  int CreateFolder(const std::string& path) const { return CreateFolderEx(path, 1); }
  int RemoveFolder(const std::string& path) const;
  int CopyListedFiles(const std::string& source, const std::string& target,
                      const std::vector<std::string>& names) const;
  int CopyAllFiles(const std::string& source, const std::string& target) const;
  int CopyFolder(const std::string& name, const std::string& source, const std::string& target) const;
  int CopyFiles(const std::string& source, const std::string& target,
                const std::vector<std::string>& sourceNames, const std::vector<std::string>& targetNames,
                int report, int ask) const;

 private:
  int deleteMatching(const std::string& pattern, bool forced) const;
  int deleteTree(const std::string& pattern, bool forced) const;
  int createMissingLevels(const std::string& path, int report) const;
  int copyToNewFolder(const std::string& source, const std::string& target) const;
};

void SortStringArray(std::vector<std::string>& texts);

// Deletes a whole project folder (with '/' or "\\" at the end). A file-system
// root, the user's home folder and the program folder are refused with
// kRefusedProjectFolder and nothing is deleted.
inline constexpr int kRefusedProjectFolder = -10;
int DeleteProjectFolder(const std::string& folder);

}  // namespace project::model
