#pragma once
// Moves one controller folder of a project to an installed firmware version:
// the version folder's files become the new controller folder, the user's
// files are copied over, parameter values carried over, window files rebuilt
// and the controller's version keys in the project file rewritten. Every
// step works on copies in work folders of the project folder; on a failure
// the old controller folder is restored from the backup copy.

#include <string>
#include <vector>

#include "brixel/core/ParamCarryOver.h"

namespace brixel {

class CProjKonfig;
class ConversionUi;

class CFirmwareUpdate {
 public:
  // konfig's current controller is converted; programFolder holds the type
  // folders and "Convert" (ending in '/'); languagePrefix names the language
  // text files ("d_", "e_").
  CFirmwareUpdate(CProjKonfig& konfig, std::string programFolder, std::string languagePrefix,
                  ConversionUi& ui);

  // Converts to the version folder "ver" + version of the controller's type.
  // 0 or an UpdateResult code; shows its own messages.
  int UpdateFirmware(const std::string& version);

  // File operations; patterns are paths ending in a Windows wildcard pattern.
  // Names of files (not folders) that match, appended; work folder markers left out.
  void ListFiles(const std::string& pattern, std::vector<std::string>& names) const;
  // Copies the listed files, overwriting: their count, or -1 at the first failure.
  int CopyFiles(const std::string& from, const std::string& to, const std::vector<std::string>& names) const;
  // 0, or -2 at the first file that could not be deleted.
  int DeleteFiles(const std::string& pattern) const;
  // The same, read-only files included.
  int DeleteFilesForced(const std::string& pattern) const;
  // The folder's files, then the folder: 0, or -1 when it stays.
  int RemoveFolder(const std::string& folder) const;
  // With missing parents: 0, -1 too short, -3 empty, -4 a level failed, -5 not empty.
  int CreateFolder(const std::string& folder, int report) const;

  const std::string& OldWorkFolder() const { return x_oldWork; }
  const std::string& NewWorkFolder() const { return x_newWork; }
  const std::string& VersionFolder() const { return x_versionFolder; }
  const std::string& ControllerFolder() const { return x_controller; }
  const std::string& BackupFolder() const { return x_backup; }

 private:
  struct Run;

  bool SetPaths(const std::string& version);
  int PrepareWorkFolder(const std::string& folder, int failure) const;
  void DiscardWorkFolder(const std::string& folder) const;
  void RemoveWorkFolders(bool keepBackup) const;
  int CopyIntoWorkFolders(Run& run);
  int ReadVersionKeys(Run& run);
  int CopyUserFiles(const std::string& list);
  int DeleteNewFiles(const std::string& list);
  int CarryOverAll(const std::string& list);
  void WriteReport(const std::string& version) const;
  int ReplaceControllerFolder(Run& run);
  int UpdateArchiveKeys(int oldGeneration, int newGeneration) const;
  int Convert(Run& run, const std::string& version);
  bool RestoreController() const;
  void ReportFailure(const Run& run, bool restored) const;
  void OfferReport(const std::string& version) const;

  CProjKonfig& x_konfig;
  std::string x_programFolder;
  std::string x_languagePrefix;
  ConversionUi& x_ui;
  std::string x_oldWork;
  std::string x_newWork;
  std::string x_versionFolder;
  std::string x_controller;
  std::string x_backup;
  std::string x_store;
  ReportList x_report;
};

// The entries of a pattern list ("a|b|c"): one leading and one trailing '|'
// ignored, empty entries dropped ("|" alone is no entry).
std::vector<std::string> SplitPatternList(const std::string& list);
// A file name or wildcard pattern of one folder: no separator, drive colon,
// control character or "..".
bool IsSafePattern(const std::string& pattern);

}  // namespace brixel
