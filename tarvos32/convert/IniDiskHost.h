#pragma once
// What the conversion of an INI disk needs of the program that runs it: the
// folders standing for the drives, the application's conversion kind, the
// new project (made, reached, closed) and the rebuilding of its R-parameter
// windows. The window layer implements it; tests script it.

#include <string>

namespace project::model {
class CProjKonfig;
}

namespace tarvos32::convert {

class IniDiskHost {
 public:
  virtual ~IniDiskHost() = default;
  // The folder that stands for drive a: (0) or b: (1), a mounted floppy or a
  // copied disk; empty when none is named.
  virtual std::string DriveFolder(int drive) const = 0;
  // Asks the user for the folder of the disk in that drive (none is named);
  // empty when the user cancels.
  virtual std::string ChooseDriveFolder(int drive) = 0;
  // Names the chosen folder for the drive from now on, once it proved to
  // hold a disk.
  virtual void RememberDriveFolder(int drive, const std::string& folder) = 0;
  virtual void SetConversionKind(int kind) = 0;
  // Creates and opens a new project through the new-project dialogs, with
  // the presets asking the user; 0 when it is open, else the failure.
  virtual int CreateProject() = 0;
  // The open project's configuration, null when none is open.
  virtual project::model::CProjKonfig* Project() = 0;
  // Closes the open project without asking.
  virtual void CloseProject() = 0;
  // Rebuilds the R-parameter windows of the current controller; 0 on success.
  virtual int UpdateRParamWindows(project::model::CProjKonfig& konfig) = 0;
};

}  // namespace tarvos32::convert
