#pragma once
// The conversion of an INI disk as the application runs it: the drive
// folders from the main INI, the application's conversion kind, the new
// project through the application's new-project steps, closing it, and the
// rebuilding of its R-parameter windows.

#include "tarvos32/convert/IniDiskHost.h"

namespace tarvos32::ui {

class CMainApp;

// Drive folders: the main INI's section [Drives], keys A and B.
inline constexpr const char* kDrivesSection = "Drives";

class IniDiskUi : public tarvos32::convert::IniDiskHost {
 public:
  explicit IniDiskUi(CMainApp& app) : x_app(app) {}
  std::string DriveFolder(int drive) const override;
  // The folder selection dialog, opened at the user's home folder.
  std::string ChooseDriveFolder(int drive) override;
  void RememberDriveFolder(int drive, const std::string& folder) override;
  void SetConversionKind(int kind) override;
  int CreateProject() override;
  project::model::CProjKonfig* Project() override;
  void CloseProject() override;
  int UpdateRParamWindows(project::model::CProjKonfig& konfig) override;

 private:
  CMainApp& x_app;
};

}  // namespace tarvos32::ui
