/*
 * Turns a project's profile files and its bus table file into what the simulated controller holds.
 * The two loaders write into the SimState passed in, while the other three functions build and
 * return a string and touch no state. A key missing from a profile reads as empty text or 0, so
 * each function decides itself what an absent entry means. Fixed-size fields and big-endian
 * numbers go through the small helpers at the top.
 */
#include "tools/kvxsim/SimDataSet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "platform/profile/Profile.h"
#include "platform/profile/ReadBurst.h"
#include "records/BusTabelle.h"
#include "records/CSRecordCodec.h"
#include "tools/kvxsim/SimPayload.h"

namespace tools::kvxsim {

namespace {

// The synchronous-run block as the controller keeps it.
constexpr std::size_t kSyncBytes = 764;
constexpr std::uint32_t kSyncVersion = 256;
constexpr std::size_t kSyncRateAt = 6;
constexpr std::size_t kSyncRoleAt = 37;
constexpr std::size_t kSyncMasterAt = 40;
constexpr std::size_t kSyncCountAt = 43;
constexpr std::size_t kSyncModeAt = 44;
constexpr std::size_t kSyncAddressesAt = 52;
constexpr std::size_t kSyncNamesAt = 56;
// Four name slots of 32 bytes from offset 56 end at 184, where the master's name begins. Names are
// cut to 30 characters, so each slot keeps at least two zero bytes at its end.
constexpr std::size_t kSyncNameStride = 32;
constexpr std::size_t kSyncMasterNameAt = 184;
constexpr std::size_t kSyncMaskAt = 236;
constexpr std::size_t kSyncNameChars = 30;
constexpr std::size_t kSyncSlots = 4;
constexpr int kSyncBitRatesKbit[] = {10, 20, 50, 125, 250, 500, 800, 1000};
constexpr int kSyncAddressLimit = 64;

// Bit 7 of a definition's mark byte: the record takes part in the transfer.
constexpr unsigned char kTransferBit = 0x80;

// A field filled to its last byte has no terminator, so the length is bounded by the field's size.
std::string field(const char* text, std::size_t bytes) { return std::string(text, strnlen(text, bytes)); }

// The width is a minimum: 10 in width 2 gives "0A", but 300 gives "12C".
std::string hex(unsigned value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", width, value);
  return text;
}

// A number text begins with a blank when it begins with a digit.
std::string separated(const std::string& t) {
  // Keeps adjoining numbers apart: minimum "-10", maximum "10" and value "5" join to "-10 10 5". A
  // text with a sign of its own stays as it is.
  return (!t.empty() && t[0] >= '0' && t[0] <= '9') ? " " + t : t;
}

// A character that is no hex digit counts as 0, so definitionWire sends "1" for it, as it does for
// '0'.
int hexDigit(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

// Replaces as many bytes as it writes, so the block keeps its length and the rest of the slot
// stays zero.
void putName(std::string& block, std::size_t at, const std::string& name) {
  const std::string cut = name.substr(0, kSyncNameChars);
  block.replace(at, cut.size(), cut);
}

void putBeAt(std::string& block, std::size_t at, std::uint32_t value, int bytes) {
  std::string be;
  putBe(be, value, bytes);
  block.replace(at, be.size(), be);
}

// Rounds to the nearest whole step, halves away from zero: 1.25 with exponent 1 is 12.5 and
// becomes 13.
std::int32_t raw(double value, int exponent) {
  return static_cast<std::int32_t>(std::lround(value * std::pow(10.0, exponent)));
}

}  // namespace

std::string identificationOf(const std::string& projectFile, const std::string& section,
                             const std::string& name) {
  const auto key = [&](const char* k) { return platform::profile::getString(projectFile, section, k, ""); };
  return "@t" + key("Steuerungstyp") + "@v" + key("Hauptvers") + "@i" + key("SW-VersionsNr.") + "@p" +
         key("Datumskennung") + "@N" + name + "@A" + key("Achsanzahl");
}

bool loadBusTable(SimState& state, const std::string& path) {
  std::uint8_t image[fieldbus::kBusTableBytes] = {};
  const CSRecordCodec codec;
  // Header and entries are read to adjoining places, so the image is one continuous table. On
  // failure the controller's present table stays.
  if (codec.ReadBusTableFile(path, image, image + fieldbus::kBusHeaderBytes) != 0) return false;
  // Tested before the byte swap, which is possible because a zero length looks the same in either
  // byte order.
  if (image[0] == 0 && image[1] == 0 && image[2] == 0 && image[3] == 0) {
    state.busTable.clear();
    return true;
  }
  codec.SwapTableByteOrder(image);
  // The size is passed explicitly, since the table may contain zero bytes that would end a C
  // string.
  state.busTable.assign(reinterpret_cast<const char*>(image), sizeof image);
  return true;
}

bool loadCurveFile(SimState& state, const std::string& path) {
  const platform::profile::ReadBurst burst;  // thousands of points, one check of the file
  const int count = platform::profile::getInt(path, "Allg", "Kurvenanz", 0);
  if (count <= 0) return false;
  // Curves count from 1. Those above the file's count keep their old points, and those above
  // kSimCurveTables are not read.
  for (int k = 1; k <= std::min(count, kSimCurveTables); ++k) {
    const std::string section = "Kurve" + std::to_string(k);
    SimCurve& c = state.curves[k];
    c.points.clear();
    const int points = platform::profile::getInt(path, section, "Punktanz", 0);
    for (int i = 1; i <= points; ++i) {
      // "y x", as the curve file keeps a point.
      std::istringstream line(platform::profile::getString(path, section, std::to_string(i), ""));
      double x = 0, y = 0;
      // The first missing or unreadable point ends the curve: with "Punktanz" 10 and no entry 4,
      // three points remain.
      if (!(line >> y >> x)) break;
      // The order turns round here, x before y, and each axis is scaled by the exponent the
      // controller already holds for it.
      c.points.emplace_back(raw(x, c.xExp), raw(y, c.yExp));
    }
    const bool eeprom = platform::profile::getInt(path, section, "EEPROM", 0) == 1;
    // Counts the points really read, not "Punktanz", and carries the EEPROM flag in the top bit: 3
    // points with the flag give 0x8003.
    c.countField = static_cast<std::uint16_t>(c.points.size() | (eeprom ? 0x8000u : 0u));
  }
  return true;
}

std::string definitionWire(const ParamDefEintrag& r) {
  const std::string ctl = field(r.controllerText, sizeof r.controllerText);
  char number[16];
  // At least three digits: 7 becomes "007", while 1234 keeps its four.
  std::snprintf(number, sizeof number, "%.3d", static_cast<int>(r.paramNumber));
  std::string t(1, r.idText[0]);
  t += number;
  // The length goes ahead of the text, as in "03ABC", because the text itself has no end mark.
  t += hex(static_cast<unsigned>(ctl.size()), 2) + ctl;
  t += field(r.group, 2);
  t += r.access;
  t += field(r.type, 2);
  // A string's format is its maximum length, a number's one hex digit sent plus one.
  t += r.IsString() ? hex(r.format, 4) : hex(static_cast<unsigned>(hexDigit(r.format) + 1), 1);
  t += r.decimals;
  // Number and transfer mark share one byte: number 5 with mark '1' is sent as 0x85.
  t += static_cast<char>((r.number & 0xFF) | (r.transferMark == '1' ? kTransferBit : 0));
  t += r.extraMark;
  if (r.IsString()) {
    // A string definition ends with its counted value and carries no minimum or maximum.
    const std::string value = r.stringValue.GetText();
    return t + hex(static_cast<unsigned>(value.size()), 4) + value;
  }
  return t + field(r.minText, sizeof r.minText) + separated(field(r.maxText, sizeof r.maxText)) +
         separated(field(r.value, sizeof r.value));
}

std::string syncRunBlock(const std::string& projectFile, int station) {
  const auto text = [&](const std::string& k) {
    return platform::profile::getString(projectFile, "Gleichlauf", k, "");
  };
  const auto number = [&](const char* k) {
    return platform::profile::getInt(projectFile, "Gleichlauf", k, 0);
  };
  std::vector<int> addresses;
  std::istringstream list(text("AdressListe"));
  // Takes at most four addresses and stops at the first entry that is not a number.
  for (int a = 0; addresses.size() < kSyncSlots && list >> a;) addresses.push_back(a);
  // The count can only shorten the list: "1 2 3" with count 2 leaves 1 and 2. A negative count is
  // raised to 0 first, as it would turn into a huge unsigned number.
  addresses.resize(std::min<std::size_t>(addresses.size(),
                                         static_cast<std::size_t>(std::max(number("AnzahlAdresse"), 0))));
  // Checked after the cut, so a station beyond the count is not in the group.
  if (std::find(addresses.begin(), addresses.end(), station) == addresses.end()) return {};
  std::string block(kSyncBytes, '\0');
  putBeAt(block, 0, kSyncBytes, 4);
  putBeAt(block, 4, kSyncVersion, 2);
  // The block holds the rate's index, not the rate: 125 is stored as 3. An unlisted rate leaves
  // the byte at 0.
  const int* rate = std::find(std::begin(kSyncBitRatesKbit), std::end(kSyncBitRatesKbit), number("Baudrate"));
  if (rate != std::end(kSyncBitRatesKbit))
    block[kSyncRateAt] = static_cast<char>(rate - std::begin(kSyncBitRatesKbit));
  const int master = number("MasterAdresse");
  block[kSyncRoleAt] = static_cast<char>(station == master ? 1 : 2);
  putBeAt(block, kSyncMasterAt, static_cast<std::uint32_t>(master), 2);
  block[kSyncCountAt] = static_cast<char>(addresses.size());
  block[kSyncModeAt] = static_cast<char>(number("Modus"));
  std::uint32_t mask[2] = {0, 0};
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    block[kSyncAddressesAt + i] = static_cast<char>(addresses[i]);
    // The master takes bit 0 in place of its own address. Addresses 1, 2 and 33 with master 1 set
    // bits 0 and 2 of the first word and bit 1 of the second, giving 5 and 2. An address of 64 or
    // more sets no bit.
    const int a = addresses[i] == master ? 0 : addresses[i];
    if (a >= 0 && a < kSyncAddressLimit) mask[a / 32] |= 1u << (a % 32);
  }
  putBeAt(block, kSyncMaskAt, mask[0], 4);
  putBeAt(block, kSyncMaskAt + 4, mask[1], 4);
  // A fifth name would land at offset 184, on top of the master's name.
  const int participants = std::clamp(number("AnzahlTeilnehmer"), 0, static_cast<int>(kSyncSlots));
  for (int j = 0; j < participants; ++j)
    putName(block, kSyncNamesAt + kSyncNameStride * static_cast<std::size_t>(j),
            text("Teilnehmer" + std::to_string(j + 1)));
  putName(block, kSyncMasterNameAt, text("Master"));
  return block;
}

}  // namespace tools::kvxsim
