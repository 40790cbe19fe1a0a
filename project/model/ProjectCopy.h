#pragma once
// Copies the open project's own files and its controllers' folder files
// (not their sub-folders) into another folder.

#include <string>

#include "project/model/NewProjectForm.h"

namespace project::model {

class CProjKonfig;

// target with a trailing separator. 0; 1/-1 the target could not be created;
// -2 copying the project files failed; -4 selecting a controller failed (or
// its folder name is not a plain name); -5 a controller target folder could
// not be created; -6 a controller folder had no file or its copy failed.
int CopyProjectFiles(CProjKonfig& konfig, const std::string& target);

// What copying the open project asks of the program; the window layer
// implements it, tests script it.
class CopyProjectHost {
 public:
  virtual ~CopyProjectHost() = default;
  // The new-project dialog (with the copy's caption and the version shown);
  // true on OK, the folder then exists.
  virtual bool RunNewProjectDialog(NewProjectPaths& paths, const std::string& version) = 0;
  // The copy runs: status text and wait cursor on, then off again.
  virtual void SetBusy(bool busy) = 0;
  // Waits between two controllers, so that identifiers made from the clock differ.
  virtual void Pause(int milliseconds) = 0;
  // Closes the open project without asking and opens the copy.
  virtual void OpenCopy(const std::string& projectFile) = 0;
};

// Results of CopyProject.
namespace CopyProjectResult {
inline constexpr int kOk = 0;             // copied (or the target could not be made; nothing more is said)
inline constexpr int kCancelled = 1;      // the new-project dialog was cancelled
inline constexpr int kRenameFailed = -2;  // the copied project file could not take its new name
inline constexpr int kCopyFailed = -3;    // copying the files or writing the new project name failed
inline constexpr int kIdentifierFailed = -4;  // a controller's date identifier could not be renewed
}  // namespace CopyProjectResult

// Pause between two controllers of a copy.
inline constexpr int kCopyPauseMs = 1000;

// Copies the open project into a new folder under a new name, renews every
// controller's date identifier in the copy (the open project keeps its own)
// and, with offerToOpen, offers to open the copy. newProjectFile gets the
// copy's project file. A failed copy leaves no part of the new folder.
int CopyProject(CProjKonfig& konfig, CopyProjectHost& host, const std::string& pcVersion, int offerToOpen,
                std::string& newProjectFile);

}  // namespace project::model
