/*
 * Reads the adapter's keys and the bit-timing word into a copy of the caller's settings, and hands
 * the copy over once all checks have passed. A failure on the way therefore leaves the caller's
 * values whole.
 */
#include "platform/can/CanSettings.h"

#include <array>
#include <filesystem>
#include <utility>

#include "platform/can/CanConstants.h"
#include "platform/profile/Profile.h"
#include "platform/text/Text.h"

namespace platform::can {

namespace {

// Passed as the default to mark an absent key; a key holding this very word counts as absent too.
constexpr const char* kMissing = "leer";
constexpr const char* kStation = "STATION";

const std::array<std::pair<const char*, int>, 4> kHardwareTypes = {{
    {"HW-DONGLE", kHwDongle},
    {"HW-DONGLE-EPP", kHwDongleEpp},
    {"HW-DONGLE-SJA", kHwDongleSja},
    {"HW-DONGLE-SJA-EPP", kHwDongleSjaEpp},
}};

bool readKey(const std::string& path, const std::string& section, const char* key, std::string& value) {
  value = platform::profile::getString(path, section, key, kMissing);
  return value != kMissing;
}

int hardwareCode(const std::string& text) {
  for (const auto& [name, code] : kHardwareTypes) {
    if (platform::text::equalsNoCase(text, name)) return code;
  }
  // 0 stands for an unknown text, so no entry of the table may use it as its code.
  return 0;
}

}  // namespace

int ReadCanIni(const std::string& path, const std::string& settingText, CanSettings& out) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return CanResult::kBadIni;
  std::string port, interrupt, hwType, btr;
  if (!readKey(path, kStation, "PortNr", port) || !readKey(path, kStation, "Interrupt", interrupt) ||
      !readKey(path, kStation, "HwTyp", hwType) || !readKey(path, settingText, "Btr0Btr1", btr))
    return CanResult::kBadIni;
  // Starting from `out` keeps the caller's plugin and interface when the file names none or leaves
  // them empty.
  CanSettings read = out;
  read.hardwareType = hardwareCode(hwType);
  if (read.hardwareType == 0) return CanResult::kBadIni;
  // Both are hexadecimal without a prefix: PortNr=378 gives 0x378.
  if (!platform::text::scanHex32(port, read.port) || !platform::text::scanHex32(btr, read.btr0btr1))
    return CanResult::kBadIni;
  read.interrupt = static_cast<int>(platform::text::toLong(interrupt));
  std::string value;
  if (readKey(path, kStation, "Plugin", value) && !value.empty()) read.plugin = value;
  if (readKey(path, kStation, "Interface", value) && !value.empty()) read.interfaceName = value;
  out = read;
  return CanResult::kOk;
}

}  // namespace platform::can
