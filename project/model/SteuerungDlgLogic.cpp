/*
 * Holds the state behind a controller dialog: which axes are active or hidden, and which port,
 * address, order number, firmware and CAN rate are chosen. The constructor loads that state from
 * the record, and FillControls turns it into lists with a selected row. Axis and selection changes
 * update the members, and OnOK takes the last selections and writes the active flags back to the
 * record. Result then reports the positions. x_map ties the axis methods together: each label's
 * entry holds kHidden, kActive or, when inactive, the label's own position.
 */
#include "project/model/SteuerungDlgLogic.h"

#include <algorithm>
#include <cctype>

#include "platform/text/Text.h"
#include "project/model/DateiHilfe.h"
#include "project/model/Messages.h"
#include "project/model/ModelConstants.h"
#include "platform/fs/Fs.h"
#include "project/model/PathText.h"
#include "project/model/ProjKonfig.h"
#include "project/model/SteuerungsDefinition.h"

namespace project::model {
namespace {

using platform::text::toLong;

// Decimal numbers one after the other, each after optional blanks, from the
// first 127 characters; at most max of them, ending where none can be read.
std::vector<long> readNumbers(const std::string& text, std::size_t max) {
  const std::string head = text.substr(0, SteuerungDlgLogic::kHiddenListChars);
  std::vector<long> out;
  std::size_t pos = 0;
  long value = 0;
  while (out.size() < max && platform::text::scanNextLong(head, pos, value)) out.push_back(value);
  return out;
}

// The length check must come first, because std::equal reads as many characters of text as prefix
// has. An empty prefix matches any text.
bool startsWithNoCase(const std::string& text, const std::string& prefix) {
  if (prefix.size() > text.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

// The entry that begins with value, else the last one after the message.
int selectListed(const std::vector<std::string>& items, const std::string& value, int missingText) {
  // The first match wins, so an empty value selects row 0 without a message. An empty list gives
  // -1 after the message.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (startsWithNoCase(items[i], value)) return static_cast<int>(i);
  const std::string last = items.empty() ? std::string() : items.back();
  showMessage(
      Message().text(missingText).text(txt::kProjectVersion).literal(": " + value + "\nalldef.ini: " + last));
  return static_cast<int>(items.size()) - 1;
}

SteuerungDlgLogic::Choice numbers(int count, long value) {
  SteuerungDlgLogic::Choice c;
  for (int i = 1; i <= count; ++i) c.items.push_back(std::to_string(i));
  // Rows are zero-based: value 3 of 8 selects row 2. A value out of range leaves the default
  // selection.
  if (value >= 1 && value <= count) c.selected = static_cast<int>(value) - 1;
  return c;
}

// Only the first hex character is kept, so v must lie in 0..15; 10 gives "A".
std::string hexDigit(int v) {
  const std::string hex = platform::text::format("%x", v);
  return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(hex.front()))));
}

}  // namespace

SteuerungDlgLogic::SteuerungDlgLogic(CProjKonfig& konfig, CSteuerungsDefinition* catalogue,
                                     int conversionKind, SteuerungDlgMode mode, int typeIndex,
                                     SteuerungsDaten& record)
    : x_konfig(konfig),
      x_catalogue(catalogue),
      x_conversionKind(conversionKind),
      x_mode(mode),
      x_typeIndex(typeIndex),
      x_record(record) {
  const long axes = std::max(0L, toLong(record.achsanzahl));
  // Entry 0 of achsen is the general axis, so the stored count is capped at size - 1: "8" with
  // five entries gives 4 axes. Every later index into achsen relies on this cap.
  x_axisCount = record.achsen.empty() ? 0 : static_cast<int>(std::min<long>(axes, record.achsen.size() - 1));
  x_hasX = !record.achsen.empty() && !record.achsen[0].name.empty();
  // buildLabels sizes x_map, so it must run before ApplyNCHidden writes to it. The active flags
  // come last and skip hidden labels, so a hidden axis never shows as active.
  buildLabels();
  ApplyNCHidden();
  for (int i = 0; i < x_axisCount; ++i)
    if (record.achsen[static_cast<std::size_t>(i) + 1].aktiv == 1 &&
        x_map[static_cast<std::size_t>(i)] != kHidden)
      x_map[static_cast<std::size_t>(i)] = kActive;
  if (x_hasX && record.achsen[0].aktiv == 1 && x_map[static_cast<std::size_t>(xLabel())] != kHidden)
    x_map[static_cast<std::size_t>(xLabel())] = kActive;
  x_address = static_cast<int>(toLong(record.adresse));
  x_comPort = static_cast<int>(toLong(record.comPort));
  x_folderName = record.ordnername;
  x_canPosition = record.aktuelleCanBaudrate;
  x_switches = ComputeSwitches(x_address, x_canPosition);
}

void SteuerungDlgLogic::buildLabels() {
  std::string axis = textById(txt::kAxisLabel);
  if (!axis.empty() && axis.back() != ' ') axis += ' ';
  // Axis number i + 1 sits at label position i, and its record entry is i + 1. The general axis,
  // if named, gets the last label.
  for (int i = 0; i < x_axisCount; ++i) x_labels.push_back(axis + std::to_string(i + 1));
  if (x_hasX) x_labels.push_back(textById(txt::kGeneralAxisLabel));
  x_map.resize(x_labels.size());
  // An entry equal to its own position means inactive.
  for (std::size_t p = 0; p < x_map.size(); ++p) x_map[p] = static_cast<int>(p);
}

void SteuerungDlgLogic::ApplyNCHidden() {
  if (!x_record.ncHidden.empty()) {
    // The list holds axis numbers, with 0 for the general axis: "0 3" hides the general label and
    // position 2. Numbers without an axis are ignored.
    for (long k : readNumbers(x_record.ncHidden, x_labels.size())) {
      if (k == 0 && x_hasX) x_map[static_cast<std::size_t>(xLabel())] = kHidden;
      if (k >= 1 && k <= x_axisCount) x_map[static_cast<std::size_t>(k) - 1] = kHidden;
    }
  }
  // This is also true when there are no labels at all.
  x_allHidden = std::all_of(x_map.begin(), x_map.end(), [](int v) { return v == kHidden; });
}

// Sets the record's flag for listed axes that are hidden, since the dialog offers no way to
// activate them. Axes that are not hidden keep the user's choice.
void SteuerungDlgLogic::ApplyNCHiddenAktiv() {
  if (x_record.ncHiddenAktiv.empty()) return;
  for (long k : readNumbers(x_record.ncHiddenAktiv, x_labels.size())) {
    if (k == 0 && x_hasX && x_map[static_cast<std::size_t>(xLabel())] == kHidden)
      x_record.achsen[0].aktiv = 1;
    if (k >= 1 && k <= x_axisCount && x_map[static_cast<std::size_t>(k) - 1] == kHidden)
      x_record.achsen[static_cast<std::size_t>(k)].aktiv = 1;
  }
}

// Returns label positions, not axis numbers.
std::vector<int> SteuerungDlgLogic::InactiveAxes() const {
  std::vector<int> out;
  for (std::size_t p = 0; p < x_map.size(); ++p)
    if (x_map[p] == static_cast<int>(p)) out.push_back(static_cast<int>(p));
  return out;
}

std::vector<int> SteuerungDlgLogic::ActiveAxes() const {
  std::vector<int> out;
  for (std::size_t p = 0; p < x_map.size(); ++p)
    if (x_map[p] == kActive) out.push_back(static_cast<int>(p));
  return out;
}

void SteuerungDlgLogic::ActivateAxis(int p) {
  // Only an inactive label passes; a hidden or already active one leaves the change flags
  // untouched.
  if (p < 0 || p >= LabelCount() || x_map[static_cast<std::size_t>(p)] != p) return;
  x_map[static_cast<std::size_t>(p)] = kActive;
  x_changed = x_axesChanged = true;
}

void SteuerungDlgLogic::DeactivateAxis(int p) {
  // Restoring the label's own position makes it inactive again; hidden labels stay hidden.
  if (p < 0 || p >= LabelCount() || x_map[static_cast<std::size_t>(p)] != kActive) return;
  x_map[static_cast<std::size_t>(p)] = p;
  x_changed = x_axesChanged = true;
}

int SteuerungDlgLogic::FillControls() {
  bool queryFailed = fillOrderNumbers();
  // A conversion without its required firmware stops here, with the port, address and CAN lists
  // unfilled.
  if (fillFirmware(queryFailed) != 0) return -1;
  x_com = numbers(kComPorts, x_comPort);
  if (x_com.selected >= 0) x_comPort = x_com.selected + 1;
  x_addresses = numbers(kAddresses, x_address);
  if (x_addresses.selected >= 0) x_address = x_addresses.selected + 1;
  fillCanRates();
  x_switches = ComputeSwitches(x_address, x_canPosition);
  if (queryFailed) showMessage(Message().text(txt::kCatalogueQueryFailed));
  return 0;
}

// true when a catalogue query failed.
bool SteuerungDlgLogic::fillOrderNumbers() {
  // Outside add mode the order number is fixed: the list holds just the configuration's own number
  // and is disabled.
  x_orders = {};
  if (x_mode != SteuerungDlgMode::Add) {
    x_orders.items.push_back(x_konfig.GetBestellnummer());
    x_orders.selected = 0;
    x_orders.enabled = false;
    x_orderPosition = 0;
    return false;
  }
  int count = 0;
  // A missing catalogue counts as a failed query. A failure part-way ends the loop but keeps the
  // numbers already read.
  bool failed = !x_catalogue || x_catalogue->GetBestellAnzahl(x_typeIndex, count) != 0;
  for (int i = 0; i < count && !failed; ++i) {
    std::string number;
    failed = x_catalogue->GetBestellnummer(x_typeIndex, i, number) != 0;
    if (!failed) x_orders.items.push_back(number);
  }
  x_orders.selected = selectListed(x_orders.items, x_record.bestellnummer, txt::kOrderNumberNotListed);
  // selectListed gives -1 for an empty list; the stored position is then 0.
  x_orderPosition = std::max(0, x_orders.selected);
  return failed;
}

int SteuerungDlgLogic::fillFirmware(bool& queryFailed) {
  x_firmware = {};
  if (x_mode != SteuerungDlgMode::Add) {
    x_firmware.items.push_back(x_konfig.GetHauptversion());
    x_firmware.selected = 0;
    x_firmware.enabled = false;
    x_firmwarePosition = 0;
    return 0;
  }
  int count = 0;
  queryFailed = !x_catalogue || x_catalogue->GetFirmwareAnzahl(x_typeIndex, count) != 0;
  std::vector<std::string> versions;
  for (int i = 0; i < count && !queryFailed; ++i) {
    std::string v;
    queryFailed = x_catalogue->GetFirmwareVersion(x_typeIndex, i, v) != 0;
    if (!queryFailed) versions.push_back(v);
  }
  // These two kinds accept just kConversionFirmware, so the user gets no choice of version.
  const bool converting = x_conversionKind == 1 || x_conversionKind == 2;
  if (versions.empty()) {
    showMessage(Message().text(txt::kNoFirmware));
    // An empty list stops a conversion, while an ordinary add goes on after the message.
    return converting ? -1 : 0;
  }
  if (!converting) {
    x_firmware.items = versions;
    x_firmware.selected = selectListed(versions, x_record.hauptvers, txt::kFirmwareNotListed);
    x_firmwarePosition = std::max(0, x_firmware.selected);
    return 0;
  }
  x_firmware.enabled = false;
  const auto it = std::find(versions.begin(), versions.end(), std::string(kConversionFirmware));
  if (it == versions.end()) {
    showMessage(Message().text(txt::kNoConversionFirmware, {std::string(kConversionFirmware)}));
    return -1;
  }
  x_firmware.items = {kConversionFirmware};
  x_firmware.selected = 0;
  // The list shows one row, but the position counts within the full catalogue list: a match in
  // third place stores 2. OnOK skips disabled lists, so row 0 does not overwrite it.
  x_firmwarePosition = static_cast<int>(it - versions.begin());
  return 0;
}

void SteuerungDlgLogic::fillCanRates() {
  x_can = {};
  int current = x_record.aktuelleCanBaudrate;
  if (x_mode == SteuerungDlgMode::Add) {
    x_can.items = x_record.canBaudraten;
  } else {
    for (int i = 0; i < x_konfig.GetCANBaudrateAnzahl(); ++i) {
      std::string rate;
      if (x_konfig.GetCANBaudrate(i, rate) == 0) x_can.items.push_back(rate);
    }
    current = x_konfig.GetAktuelleCANBaudrate();
  }
  const int count = static_cast<int>(x_can.items.size());
  // The current rate is counted from 1. With four rates, 2 selects row 1, while 0 or 5 falls back
  // to the last row, 3. Without rates the selection is -1.
  x_can.selected = count - 1;
  if (current >= 1 && current <= count) x_can.selected = current - 1;
}

bool SteuerungDlgLogic::ChangeName(const std::string& text) {
  // A name that is too long is refused and the previous one stays in force.
  if (text.size() > kFolderNameChars) {
    showMessage(Message()
                    .text(txt::kNameTooLong)
                    .literal(std::to_string(kFolderNameChars))
                    .text(txt::kNameTooLongTail));
    return false;
  }
  if (text != x_folderName) x_changed = true;
  x_folderName = text;
  return true;
}

// Stores a list row as a value: row 4 with offset 1 becomes 5. A negative row means nothing is
// selected and keeps the old value; x_changed is set only if the value differs.
void SteuerungDlgLogic::takeSelection(int selection, int& value, int offset) {
  if (selection < 0) return;
  if (selection + offset != value) x_changed = true;
  value = selection + offset;
}

void SteuerungDlgLogic::SelectAddress(int selection) {
  takeSelection(selection, x_address, 1);
  x_switches = ComputeSwitches(x_address, x_canPosition);
}

void SteuerungDlgLogic::SelectCanRate(int selection) {
  // Without a CAN position above 0 a selection is ignored, as in OnOK.
  if (x_canPosition <= 0) return;
  takeSelection(selection, x_canPosition, 1);
  x_switches = ComputeSwitches(x_address, x_canPosition);
}

// Splits address a and rate position p over two switches and an offset. For 33..96 the offset
// alone carries a - 1; in the other valid ranges s1, the offset and 16 for the lowest bit of s2
// add up to a - 1. Address 20 with rate 3 gives s1 3, s2 5, and address 120 gives s1 8, offset 95
// and the s2 bit: 8 + 95 + 16 = 119.
SteuerungDlgLogic::Switches SteuerungDlgLogic::ComputeSwitches(int a, int p) {
  Switches s;
  // Doubling keeps the lowest bit free for the address: positions 2..8 give 2..14, others 0.
  s.s2 = p >= 2 && p <= 8 ? 2 * (p - 1) : 0;
  if (a >= 1 && a <= 16) {
    s.s1 = a - 1;
  } else if (a >= 17 && a <= 32) {
    s.s1 = a - 17;
    s.s2 |= 1;
  } else if (a >= 33 && a <= 96) {
    s.offset = a - 1;
  } else if (a >= 97 && a <= 111) {
    s.s1 = a - 96;
    s.offset = 95;
  } else if (a >= 112 && a <= 127) {
    s.s1 = a - 112;
    s.offset = 95;
    s.s2 |= 1;
  } else {
    // An address outside 1..127 also discards the rate bits set above.
    s = Switches{};
  }
  return s;
}

std::string SteuerungDlgLogic::S1Text() const { return "S1: " + hexDigit(x_switches.s1); }
std::string SteuerungDlgLogic::S2Text() const { return "S2: " + hexDigit(x_switches.s2); }
std::string SteuerungDlgLogic::OffsetText() const {
  return "MD Offset: " + std::to_string(x_switches.offset);
}

// Hidden axes are written as 0 here, so ApplyNCHiddenAktiv has to run afterwards to set the listed
// ones back to 1.
void SteuerungDlgLogic::writeActiveFlags() {
  for (int i = 0; i < x_axisCount; ++i)
    x_record.achsen[static_cast<std::size_t>(i) + 1].aktiv =
        x_map[static_cast<std::size_t>(i)] == kActive ? 1 : 0;
  if (x_hasX) x_record.achsen[0].aktiv = x_map[static_cast<std::size_t>(xLabel())] == kActive ? 1 : 0;
}

bool SteuerungDlgLogic::checkAddFolder() {
  // The name is checked before it becomes part of a path, so a bad name creates nothing on disk.
  if (!IsValidFolderName(x_folderName)) {
    showMessage(Message().text(txt::kBadFolderName, {x_folderName}));
    return false;
  }
  const std::string folder =
      x_konfig.Environment().GetProjectDir() + platform::fs::diskName(x_folderName) + "/";
  if (CDateiHilfe().CreateFolderEx(folder, 0) != 0) {
    showMessage(Message().text(txt::kFolderNotCreated, {x_folderName}));
    return false;
  }
  return true;
}

void SteuerungDlgLogic::renewIdentifier() {
  showMessage(Message().text(txt::kAxesChanged));
  // The configuration's own file path takes precedence; the environment's project file is used
  // when that path is empty.
  const std::string file = x_konfig.GetProjectFilePath().empty() ? x_konfig.Environment().GetProjectFile()
                                                                 : x_konfig.GetProjectFilePath();
  const int code = x_konfig.UpdateDatumskennung(x_konfig.GetCurrentIndex(), file, 0);
  // A failure is only reported; OnOK still succeeds.
  if (code != 0)
    showMessage(Message().text(
        txt::kIdentifierNotRenewed,
        {lastComponent(file), x_konfig.Environment().GetProjectDir(), static_cast<long long>(code)}));
}

bool SteuerungDlgLogic::OnOK(int comSelection, int orderSelection, int firmwareSelection, int canSelection) {
  // View mode accepts at once and stores nothing.
  if (x_mode == SteuerungDlgMode::View) return true;
  // The address has no parameter because SelectAddress has already stored it. Selections and
  // active flags are stored before the name check, so they remain in place when OnOK returns
  // false.
  takeSelection(comSelection, x_comPort, 1);
  takeSelection(orderSelection, x_orderPosition, 0);
  if (x_firmware.enabled) takeSelection(firmwareSelection, x_firmwarePosition, 0);
  if (x_canPosition > 0) takeSelection(canSelection, x_canPosition, 1);
  writeActiveFlags();
  ApplyNCHiddenAktiv();
  if (x_mode == SteuerungDlgMode::Add) return checkAddFolder();
  // The same folder-name check as in add mode: the name becomes a path.
  if (!IsValidFolderName(x_folderName)) {
    showMessage(Message().text(txt::kBadFolderName, {x_folderName}));
    return false;
  }
  // The flag records that an axis was switched, not the net difference: switching one on and off
  // again still renews the identifier.
  if (x_axesChanged) renewIdentifier();
  return true;
}

SteuerungDlgResult SteuerungDlgLogic::Result() const {
  SteuerungDlgResult r;
  // Order and firmware positions count from 0, whereas port, address and CAN position count from
  // 1.
  r.bestellPosition = x_orderPosition;
  r.firmwarePosition = x_firmwarePosition;
  r.comPort = x_comPort;
  r.adresse = x_address;
  r.canPosition = x_canPosition;
  r.ordnername = x_folderName;
  r.changed = x_changed ? 1 : 0;
  return r;
}

}  // namespace project::model
