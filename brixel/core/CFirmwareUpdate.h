#pragma once
// Moves one controller folder of a project to an installed firmware version:
// the version folder's files become the new controller folder, the user's
// files are copied over, parameter values carried over, window files rebuilt
// and the controller's version keys in the project file rewritten. Every
// step works on copies in work folders of the project folder; the converted
// copy takes the controller's name in one step, and on a failure, or after
// a kill at any point, the old controller folder comes back whole.

#include <string>
#include <vector>

#include "brixel/core/ParamCarryOver.h"
#include "project/model/ConversionFolders.h"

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
  int PrepareWorkFolder(const std::string& folder, const std::string& marker, int failure) const;
  int PrepareWorkFolders(Run& run);
  int CopyIntoWorkFolders(Run& run);
  int ReadVersionKeys(Run& run);
  int CopyUserFiles(const std::string& list);
  int DeleteNewFiles(const std::string& list);
  int CarryOverAll(const std::string& list);
  int WriteReport(const std::string& version) const;
  int UpdateArchiveKeys(int oldGeneration, int newGeneration) const;
  int FinishConvertedFolder(Run& run);
  int SwapInConverted(Run& run);
  int Convert(Run& run, const std::string& version);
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

// What an earlier run left unfinished in the project folder: its old
// controller folder brought back and its folders removed, the user told
// through the model's message sink. False when the old folder could not be
// brought back (everything stays for the next try). The caller holds the
// project folder's ConversionLock.
bool RestoreUnfinishedRun(const std::string& projectFolder);

// The entries of a pattern list ("a|b|c"): one leading and one trailing '|'
// ignored, empty entries dropped ("|" alone is no entry).
std::vector<std::string> SplitPatternList(const std::string& list);
// A file name or wildcard pattern of one folder: no separator, drive colon,
// control character or "..".
bool IsSafePattern(const std::string& pattern);

}  // namespace brixel
