/*
 * Reads the Profibus settings from an INI file and builds the master's bus parameter record from
 * them. ReadProfiIni takes station and slave values from fixed sections and the bus timing from
 * the section named by the baud rate text. All required reads go through one IniReader, whose
 * error flag is checked once at the end, so a single bad value rejects the whole file.
 */
#include "link/core/ProfiIni.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "link/core/LinkConstants.h"
#include "platform/profile/Profile.h"

namespace ctrllink {

namespace {

constexpr std::uint8_t kBusParameterMark = 0x42;
constexpr std::uint8_t kBusParameterTail = 0x22;
constexpr std::size_t kBusParameterHeadBytes = 34;

// Once x_ok is false it stays so: a failed read still returns a value, which counts only if ok()
// holds after the last read.
class IniReader {
 public:
  IniReader(const std::string& path) : x_path(path) {}
  bool ok() const { return x_ok; }

  std::string text(const std::string& section, const char* key) {
    const std::string value = platform::profile::getString(x_path, section, key, kMissingSetting);
    // A key whose value is the sentinel itself counts as missing as well.
    if (value == kMissingSetting) x_ok = false;
    return value;
  }
  // "%lu"
  std::uint32_t decimal(const std::string& section, const char* key) {
    const std::string value = text(section, key);
    std::uint32_t n = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n, 10);
    // Digits must come first: leading blanks, a sign or an empty value fail, as does a number over
    // 32 bits. Text after the digits is ignored, so "12x" gives 12.
    if (error != std::errc() || end == value.data()) x_ok = false;
    return n;
  }
  // "0x%x"
  std::uint32_t hex(const std::string& section, const char* key) { return hexOf(text(section, key)); }
  // "0x%x,0x%x,...": at most five values are taken.
  std::vector<std::uint8_t> list(const std::string& section, const char* key) {
    std::vector<std::uint8_t> values;
    const std::string value = text(section, key);
    std::string_view rest = value;
    while (values.size() < kProfiListValues && !rest.empty()) {
      const std::size_t comma = rest.find(',');
      // Only the low 8 bits of each entry are kept. Without a comma, substr(0, npos) takes all
      // that is left. An empty entry between two commas fails in hexOf, while a comma at the very
      // end is accepted.
      values.push_back(static_cast<std::uint8_t>(hexOf(rest.substr(0, comma))));
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    if (values.empty()) x_ok = false;
    return values;
  }

 private:
  std::uint32_t hexOf(std::string_view value) {
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    std::uint32_t n = 0;
    // At least one digit must follow the prefix, so "0x" alone fails.
    if (value.size() < 3 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X')) {
      x_ok = false;
      return 0;
    }
    // from_chars does not accept a "0x" prefix in base 16, so parsing starts behind it.
    const auto [end, error] = std::from_chars(value.data() + 2, value.data() + value.size(), n, 16);
    if (error != std::errc() || end == value.data() + 2) x_ok = false;
    return n;
  }

  std::string x_path;
  bool x_ok = true;
};

// Writes the highest byte first whatever the host's byte order: 300 in 2 bytes becomes 0x01, 0x2C.
// The record must already reach at + bytes.
void putHighFirst(std::vector<std::uint8_t>& record, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) record[at + i] = static_cast<std::uint8_t>(value >> (8 * (bytes - 1 - i)));
}

std::vector<std::uint8_t> busParameters(IniReader& ini, const std::string& s, std::uint32_t master) {
  // The extra byte is the name's terminating zero, supplied by the zero fill. Bytes 0 and 26 to 32
  // are never set below and stay zero too.
  std::vector<std::uint8_t> r(kBusParameterHeadBytes + std::strlen(kProfiMasterName) + 1, 0);
  r[1] = kBusParameterMark;
  r[2] = static_cast<std::uint8_t>(master);
  r[3] = static_cast<std::uint8_t>(ini.decimal(s, "KennBdr"));
  putHighFirst(r, 4, ini.decimal(s, "TslotInit"), 2);
  putHighFirst(r, 6, ini.decimal(s, "MinTsdr"), 2);
  putHighFirst(r, 8, ini.decimal(s, "MaxTsdr"), 2);
  r[10] = static_cast<std::uint8_t>(ini.decimal(s, "Tqui"));
  r[11] = static_cast<std::uint8_t>(ini.decimal(s, "Tset"));
  putHighFirst(r, 12, ini.decimal(s, "Ttr"), 4);
  r[16] = static_cast<std::uint8_t>(ini.decimal(s, "Gap"));
  r[17] = static_cast<std::uint8_t>(ini.decimal(s, "Hsa"));
  r[18] = static_cast<std::uint8_t>(ini.decimal(s, "MaxRetryLimit"));
  r[19] = static_cast<std::uint8_t>(ini.decimal(s, "BpFlag"));
  putHighFirst(r, 20, ini.decimal(s, "MinSlaveInterval"), 2);
  putHighFirst(r, 22, ini.decimal(s, "PollTimeout"), 2);
  putHighFirst(r, 24, ini.decimal(s, "DataControlTime"), 2);
  r[33] = kBusParameterTail;
  std::memcpy(r.data() + kBusParameterHeadBytes, kProfiMasterName, std::strlen(kProfiMasterName));
  return r;
}

}  // namespace

int ReadProfiIni(const std::string& path, const std::string& baudText, ProfiSettings& out) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return TransportOpen::kBadIni;
  IniReader ini(path);
  ProfiSettings read;
  read.masterAddress = ini.decimal("STATION", "Adresse");
  // The class is optional: a missing or different value leaves the default of ProfiSettings and is
  // no error.
  const int masterClass = platform::profile::getInt(path, "STATION", "Klasse", 0);
  if (masterClass == 1 || masterClass == 2) read.masterClass = masterClass;
  read.library = ini.text("STATION", "IfakDll");
  read.busParameters = busParameters(ini, baudText, read.masterAddress);
  const std::string slave = "SlavePara";
  read.s1Flag = ini.hex(slave, "S1Flag");
  read.slaveType = ini.hex(slave, "SlaveTyp");
  read.stationStatus = ini.hex(slave, "StationStatus");
  read.wdFact1 = ini.hex(slave, "WDFact1");
  // Same key name as in the bus parameters, but a separate hexadecimal value from the slave
  // section; there it is decimal.
  read.minTsdr = ini.hex(slave, "MinTsdr");
  read.identNumber = ini.hex(slave, "IdentNumber");
  read.groupIdent = ini.hex(slave, "GroupIdent");
  read.userPrmData = ini.list(slave, "UserPrmData");
  read.cfgData = ini.list(slave, "CfgData");
  read.addTab = ini.list(slave, "AddTab");
  read.slaveUserData = ini.list(slave, "SlaveUserData");
  if (!ini.ok()) return TransportOpen::kBadIni;
  // The caller's settings are replaced only on success; after kBadIni they are unchanged.
  out = std::move(read);
  return 0;
}

}  // namespace ctrllink
