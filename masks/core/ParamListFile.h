#pragma once
// List files ("dg.ini", "xy.ini"): [Allg] Name and Anz<k>, and the list k in
// [Par<k>] as Par<i> = 17 hex fields (identifier, number, axis, the ten
// layout values, digits, decimals, writable, colour; signed values written
// sign-extended to 32 bits). Texts are not stored here. Also the trigger
// settings of a recording list and the automatic-arrangement flags of
// "dg.ini". A list is written whole in one atomic rewrite of the file.

#include <cstdint>
#include <string>

#include "masks/core/DiagRecords.h"

namespace masks::diag {

namespace ListFileResult {
inline constexpr int kOk = 0;
inline constexpr int kFailed = 4;  // read: malformed (8202 shown); write: failed (8201 shown)
}  // namespace ListFileResult

std::string joinPath(const std::string& folder, const std::string& file);

// A missing file gives an empty list and 0. The controller byte of every
// reference becomes `controller`. On error the list is emptied, 8202 and the
// path are shown, and the result is 4. A flag list (k = 2) refuses flag
// number 0 (flag numbers start at 1).
int ReadParamList(ParamListe& list, const std::string& folder, const std::string& file, int k,
                  std::uint8_t controller);
int WriteParamList(const ParamListe& list, const std::string& folder, const std::string& file, int k);

struct TriggerSettings {
  double wert = 0.0;
  double post = 0.0;
  int tart = 0;
  long abst = 1;
};
// A missing file leaves `out` unchanged and gives 0. Otherwise the keys are
// preset (0.0, 0.0, 0, 1) and each read; a malformed or missing key gives 4
// and the others are still read. No message.
int ReadTriggerSettings(TriggerSettings& out, const std::string& folder, const std::string& file);
int WriteTriggerSettings(const TriggerSettings& in, const std::string& folder, const std::string& file);

// [Allg] AumP / AumE of "dg.ini": bit 1 of the list's flags. A malformed
// value shows 8202 with the path and gives 4.
int ReadAutoArrange(const std::string& path, std::uint8_t& paramFlags, std::uint8_t& flagFlags);
int WriteAutoArrange(const std::string& path, std::uint8_t paramFlags, std::uint8_t flagFlags);

// 8202 (read) or 8201 (write) followed by the path.
void ShowFileMessage(int textId, const std::string& path);

}  // namespace masks::diag
