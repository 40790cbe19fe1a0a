#pragma once
// The folders of a firmware conversion in the project folder, and the
// replacement of a controller folder by its converted copy, made so that a
// kill at any moment leaves the old or the new folder whole under the
// controller's name. The backup folder carries the run's journal (which
// controller, how far the run came, the version keys it writes), so that
// the next conversion and the next opening of the project put back the old
// folder of a run that did not complete. brixel converts; tarvos32 restores
// when it opens a project.

#include <optional>
#include <string>

namespace project::model::conversion {

inline constexpr const char* kBackupFolder = "Original";
inline constexpr const char* kOldWorkFolder = "tempori";
inline constexpr const char* kNewWorkFolder = "tempneu";
// Holds the old controller folder while the new one takes its name, where
// the file system cannot swap two folders in one step.
inline constexpr const char* kAsideFolder = "tempalt";
// The file that marks a folder as made by a conversion; in the backup folder
// it holds the journal.
inline constexpr const char* kWorkMarker = ".conversion-work";

// How far a run came. Working: the controller folder is untouched. Swapping:
// the converted folder may have taken the controller's name, the project
// file may not hold the new versions yet. Done: both are in place.
enum class Stage { kWorking, kSwapping, kDone };

struct Journal {
  Stage stage = Stage::kWorking;
  std::string controller;   // the controller's folder name as the project file holds it
  std::string projectFile;  // the project file's name in the project folder
  std::string section;      // the controller's section in the project file
  std::string vers;         // the "SW-VersionsNr." the run writes
  std::string hauptvers;    // the "Hauptvers" the run writes
};

// The journal as the backup's marker holds it.
std::string JournalText(const Journal& journal);
// The journal of the backup folder; nullopt when it has none.
std::optional<Journal> ReadJournal(const std::string& backupFolder);
// 0 or a WinError; replaces the journal in one step.
int WriteJournal(const std::string& backupFolder, const Journal& journal);

// Makes the folder with its marker in one step: built under a temporary name
// and renamed into place. 0 or a WinError (kAlreadyExists: the name is taken).
int CreateMarkedFolder(const std::string& folder, const std::string& markerText);
bool HasMarker(const std::string& folder);
// Removes a folder that carries the marker: renamed aside first, so that
// its name is free at once, then emptied, the marker last. A folder without
// the marker is left as it is (false).
bool DiscardMarkedFolder(const std::string& folder);

// Held while a conversion runs: an advisory lock on the project folder, so
// that no other program restores or clears what the run works on. Not
// waited for.
class ConversionLock {
 public:
  explicit ConversionLock(const std::string& projectFolder);
  ~ConversionLock();
  ConversionLock(const ConversionLock&) = delete;
  ConversionLock& operator=(const ConversionLock&) = delete;
  // False while another run holds the lock.
  bool Held() const { return x_held; }

 private:
  int x_fd = -1;
  bool x_held = false;
};

// Copies the sub-folders of the controller folder, whole (modes kept, links
// as links), into the converted copy, which takes the controller's place.
// 0 or a WinError.
int CopySubFolders(const std::string& controllerFolder, const std::string& convertedFolder);

// controller is the folder name as the project file holds it (Windows-1252);
// the folder is found under its name on disk (platform::fs::existingDiskName).
// The converted copy (the new work folder) takes the controller's name; the
// old folder stays whole beside it. 0 or a WinError, the old folder then in
// place.
int SwapInConverted(const std::string& projectFolder, const std::string& controller);
// The old folder back under the controller's name after SwapInConverted (or
// a kill during it). 0 or a WinError.
int PutOldFolderBack(const std::string& projectFolder, const std::string& controller);
// After a run: its folders removed, the backup with its journal last. With
// completed the old controller folder goes, else the converted copy.
void ClearRun(const std::string& projectFolder, const std::string& controller, bool completed);

enum class Recovery {
  kNothing,    // no run left anything
  kCleared,    // a run left its folders, the controller folder was untouched
  kRestored,   // the old controller folder is back
  kCompleted,  // the run had completed; its folders are gone
  kBusy,       // a run holds the lock: nothing was touched
  kFailed,     // the old folder could not be put back; everything stays for the next try
};
// What an earlier run left in projectFolder: a controller folder that a run
// replaced without completing gets its old folder back, then the run's
// folders go. Takes the lock for the time it works.
Recovery RecoverConversion(const std::string& projectFolder, Journal* journal = nullptr);
// The same for a caller that holds the lock; the journal names the controller.
Recovery RecoverConversionLocked(const std::string& projectFolder, Journal* journal = nullptr);

}  // namespace project::model::conversion
