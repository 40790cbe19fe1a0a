/*
 * Reads the installed interfaces and the stored choice from the main INI, checks them as a whole
 * and writes a changed choice back. Read fills the members only when every section passes, and
 * every lookup goes through ReadText, where a default text stands for a missing key. GetSelection
 * copies the checked choice out, while SetChosenInterface and Store change it from the dialog's
 * side. Chosen is the shared bounds check, so after a failed Read both GetSelection and Store
 * refuse.
 */
#include "link/core/ConnectionList.h"

#include <algorithm>
#include <sstream>

#include "link/core/LinkConstants.h"
#include "platform/profile/Profile.h"
#include "platform/text/Text.h"

namespace ctrllink {

namespace {

constexpr const char* kListSection = "DatenHolen";
constexpr std::size_t kValueBytes = 257;

// A decimal number alone (an address typed into the dialog).
bool parseDecimal(const std::string& text, int& value) {
  // Nine digits at most keep the value within a 32-bit int: 999999999 fits, a tenth digit could
  // overflow. A sign or a blank is refused as well, and value is then left untouched.
  if (text.empty() || text.size() > 9) return false;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  value = static_cast<int>(platform::text::toLong(text));
  return true;
}

std::vector<std::string> tokens(const std::string& value) {
  std::istringstream in(value);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

}  // namespace

bool ConnectionList::ReadText(const std::string& section, const char* key, std::string& value) const {
  // A key that holds exactly the kMissingSetting text counts as missing too. value is overwritten
  // in either case.
  value = platform::profile::getString(mainIni_, section, key, kMissingSetting, kValueBytes);
  return value != kMissingSetting;
}

bool ConnectionList::ReadNumber(const std::string& section, const char* key, int& value) const {
  std::string text;
  if (!ReadText(section, key, text)) return false;
  value = static_cast<int>(platform::text::toLong(text));
  return true;
}

bool ConnectionList::ParseSettings(const std::string& value, SchnittstellenEintrag& e) const {
  struct BusWord {
    const char* word;
    std::uint32_t type;
  };
  static constexpr BusWord kBusWords[] = {
      {"PEAKPAR", LinkType::kCanParallel}, {"PEAKUSB", LinkType::kCanUsb}, {"IFAK", LinkType::kProfibus}};
  const std::vector<std::string> t = tokens(value);
  for (const BusWord& w : kBusWords) {
    // Only the start of the value is compared, so the word must stand first without a leading
    // blank. With PEAKUSB 1 2 abc the bus setting becomes 1 2 and the library abc.
    if (value.compare(0, std::char_traits<char>::length(w.word), w.word) != 0) continue;
    if (t.size() != 4) return false;
    e.type = w.type;
    e.busSetting = t[1] + " " + t[2];
    e.library = t[3];
    return true;
  }
  // Whatever starts with no bus word is taken as serial and needs six tokens: 9600 N 8 1 abc 0
  // gives baud rate 9600 and handshake 0.
  if (t.size() != 6) return false;
  e.type = LinkType::kSerial;
  e.baudRate = t[0];
  e.parity = t[1];
  e.dataBits = t[2];
  e.stopBits = t[3];
  e.library = t[4];
  e.handshake = t[5];
  return true;
}

// One [Schnittstelle<i>]; false when a key is missing or out of range (the
// corrections of the low bounds applied first).
bool ConnectionList::ReadInterface(int number, SchnittstellenEintrag& e) const {
  const std::string section = platform::text::format("%s%d", "Schnittstelle", number);
  bool ok = ReadText(section, "Anzeige", e.display);
  // The read stands before && ok, so the remaining keys are read even after one has failed, and
  // the failure is kept.
  ok = ReadText(section, "NameSchnittstelle", e.portKind) && ok;
  ok = ReadNumber(section, "MinNrSchnittstelle", e.minPort) && ok;
  // Raised before the maximum is compared with it: a stored range of 0 to 0 becomes 1 to 0 and is
  // refused.
  e.minPort = std::max(e.minPort, 1);
  ok = ReadNumber(section, "MaxNrSchnittstelle", e.maxPort) && e.maxPort >= e.minPort && ok;
  ok = ReadNumber(section, "MinAdresse", e.minAddress) && ok;
  e.minAddress = std::max(e.minAddress, 0);
  ok = ReadNumber(section, "MaxAdresse", e.maxAddress) && e.maxAddress >= e.minAddress && ok;
  ok = ReadNumber(section, "DefaultAdresse", e.defaultAddress) && ok;
  std::string settings;
  ok = ReadText(section, "Einstellungen", settings) && ParseSettings(settings, e) && ok;
  return ok;
}

bool ConnectionList::Read() {
  interfaces_.clear();
  valid_ = false;
  int count = 0;
  if (!ReadNumber(kListSection, "AnzahlSchnittstellen", count)) return false;
  count = std::max(count, 1);
  int chosen = 0, port = 0, first = 0, last = 0;
  bool ok = ReadNumber(kListSection, "AusgewaehlteSteuerung", chosen);
  ok = ReadNumber(kListSection, "NrSchnittstelle", port) && ok;
  ok = ReadNumber(kListSection, "MinAdresse", first) && ok;
  ok = ReadNumber(kListSection, "MaxAdresse", last) && ok;
  chosen = std::max(chosen, 1);
  port = std::max(port, 1);
  first = std::max(first, 0);
  std::vector<SchnittstellenEintrag> interfaces(static_cast<std::size_t>(std::min(count, 999)));
  for (std::size_t i = 0; i < interfaces.size(); ++i)
    ok = ReadInterface(static_cast<int>(i) + 1, interfaces[i]) && ok;
  if (!ok || chosen > static_cast<int>(interfaces.size())) return false;
  const SchnittstellenEintrag& c = interfaces[static_cast<std::size_t>(chosen) - 1];
  // A port below the lowest is accepted: the dialog offers the range anyway.
  if (port > c.maxPort) return false;
  if (first < c.minAddress || last > c.maxAddress || last < first) return false;
  // No member was filled before this point, so a list that failed a check leaves interfaces_ empty
  // and valid_ false.
  interfaces_ = std::move(interfaces);
  chosen_ = chosen;
  port_ = port;
  firstAddress_ = first;
  lastAddress_ = last;
  valid_ = true;
  return true;
}

bool ConnectionList::GetSelection(ConnectionSelection& out) const {
  const SchnittstellenEintrag* c = Chosen();
  if (!valid_ || c == nullptr) return false;
  // The values are matched by position, so their order must follow the fields of
  // ConnectionSelection.
  out = {chosen_,     port_,     firstAddress_, lastAddress_, c->defaultAddress, c->type,      c->library,
         c->baudRate, c->parity, c->dataBits,   c->stopBits,  c->handshake,      c->busSetting};
  return true;
}

void ConnectionList::SetChosenInterface(int number) {
  // Only the choice moves; the port and the address range stay as they are until Store.
  if (number >= 1 && number <= static_cast<int>(interfaces_.size())) chosen_ = number;
}

const SchnittstellenEintrag* ConnectionList::Chosen() const {
  if (chosen_ < 1 || chosen_ > static_cast<int>(interfaces_.size())) return nullptr;
  return &interfaces_[static_cast<std::size_t>(chosen_) - 1];
}

int ConnectionList::Store(const std::string& firstText, const std::string& lastText,
                          const std::string& portText) {
  const SchnittstellenEintrag* c = Chosen();
  int first = 0, last = 0;
  if (c == nullptr || !parseDecimal(firstText, first) || !parseDecimal(lastText, last) ||
      first < c->minAddress || last > c->maxAddress || last < first)
    return ConnectionListResult::kBadAddresses;
  int port = port_;
  // Serial and Profibus interfaces take the port list's choice; the CAN
  // adapters show no port list and keep the stored number.
  if (c->type == LinkType::kSerial || c->type == LinkType::kProfibus) {
    const int typed = static_cast<int>(platform::text::toLong(portText));
    // A port outside the interface's range is no error: the number held so far is kept and written
    // again.
    if (typed >= c->minPort && typed <= c->maxPort) port = typed;
  }
  using platform::profile::writeString;
  using platform::text::format;
  // The members change only after this write, so a failure here leaves the object as it was.
  if (writeString(mainIni_, kListSection, "NrSchnittstelle", format("%d", port)) != 0)
    return ConnectionListResult::kNotWritten;
  port_ = port;
  firstAddress_ = first;
  lastAddress_ = last;
  // The chain stops at the first write that fails; the keys after it keep their old values,
  // although the members already hold the new ones.
  const bool written =
      writeString(mainIni_, kListSection, "AusgewaehlteSteuerung", format("%d", chosen_)) == 0 &&
      writeString(mainIni_, kListSection, "MinAdresse", format("%d", first)) == 0 &&
      writeString(mainIni_, kListSection, "MaxAdresse", format("%d", last)) == 0;
  return written ? ConnectionListResult::kStored : ConnectionListResult::kNotWritten;
}

}  // namespace ctrllink
