#pragma once
// Rebuilds the R-parameter window files of every axis of the current
// controller from its R-parameter definitions and the template
// "rpwin_muster.ini" of the controller folder, as a converted project needs
// them before its windows open.

#include "shell/model/ControllerSetup.h"

namespace shell::convert {

// Results of one axis's pass; the last failure of all passes is the result.
namespace RParamWindowsResult {
inline constexpr int kOk = 0;
inline constexpr int kNoTemplate = -1;    // the template could not be read
inline constexpr int kNoDefinition = -2;  // the axis's R-parameter definitions could not be loaded
inline constexpr int kNoTextFiles = -3;   // the language text files could not be written
inline constexpr int kNotBuilt = -4;      // the windows could not be built
inline constexpr int kNotWritten = -5;    // the window file could not be written
}  // namespace RParamWindowsResult

class IniDiskRParamWindows : public shell::model::RParamWindowBuilder {
 public:
  int UpdateRParamWindows(shell::model::CProjKonfig& konfig) override;

 private:
  static int RebuildAxis(shell::model::CProjKonfig& konfig, const std::string& folder, int axis);
};

}  // namespace shell::convert
