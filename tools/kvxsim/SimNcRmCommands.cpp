/*
 * Answers the telegrams that carry NC programs, R-parameters and machine data, keeping what is
 * sent in SimState and serving it back on request. The two answer functions at the end choose a
 * handler by the first letter and return false for texts that are not theirs. An NC upload spans
 * several telegrams: its header fixes the sizes and the first block number, then blocks count down
 * to 0, where the program is stored under its type. Values and definitions travel in one telegram
 * each, read from a moving position. A lenient state relaxes the checks on form and order.
 */
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>
#include <vector>

#include "tools/kvxsim/SimCommands.h"
#include "tools/kvxsim/SimDataCommands.h"
#include "tools/kvxsim/SimFraming.h"
#include "tools/kvxsim/SimPayload.h"

namespace tools::kvxsim {

namespace {

constexpr std::uint32_t kHeaderBlock = 0xFF;
constexpr std::size_t kOlderHeaderChars = 25;
// Matches one full archive block: armour turns 7 bytes into 8 characters, so 896 bytes become
// 1024.
constexpr std::size_t kProgramChars = 1024;
constexpr std::size_t kOldProgramChars = 512;
constexpr std::size_t kArchiveBytes = 896;
constexpr std::size_t kCurrentHeaderChars = 31;
// What a controller takes: code files of 8 to 74,903 characters, archives
// of up to 65,534 bytes.
constexpr std::size_t kMinProgramChars = 8;
constexpr std::size_t kMaxProgramChars = 74903;
constexpr std::size_t kMaxArchiveBytes = 65534;
// The index is the slot number and the character is the key in ncPrograms. setOf() maps the same
// characters in the same order.
constexpr char kSlotTypes[] = {'X', '0', '1'};

std::string number(std::uint32_t v, int bytes) {
  std::string be;
  putBe(be, v, bytes);
  return nibbles(be);
}

// Rounds up: 896 bytes need one block of 896, 897 need two, and 0 needs none.
std::size_t blocksOf(std::size_t n, std::size_t unit) { return (n + unit - 1) / unit; }

// ---- NC programs -----------------------------------------------------------

SimAnswer ncHeaderIn(SimState& s, std::string_view text) {
  if (!s.lenient) {
    // Field positions: block number at 3, program size at 5, block count at 9, date at 11; the
    // current form adds the archive size at 25 and two digits at 29 and 30. A byte takes two
    // characters, so the older form ends after the date at 25.
    const bool fits = (text.size() == kOlderHeaderChars || text.size() == kCurrentHeaderChars) &&
                      nibbleValue(text, 3, 1) == kHeaderBlock && nibbleValue(text, 9, 1) >= 1;
    if (!fits) return nakBecause(kMalformedReason);
    // A count of 5 makes block 4 the first one expected. The value -1 stands for no transfer in
    // progress.
    s.ncNextBlock = static_cast<long>(nibbleValue(text, 9, 1)) - 1;
  }
  s.ncIncoming = {};
  s.ncIncomingArchiveBytes = 0;
  s.ncIncoming.date = std::string(text.substr(11, 14));
  const bool current = text.size() >= kCurrentHeaderChars;
  if (current) {
    s.ncIncomingArchiveBytes = nibbleValue(text, 25, 2);
    s.ncIncoming.archiveDigit = text[29];
    s.ncIncoming.sourceDigit = text[30];
  }
  // The program's characters: decoded size / 7 x 8.
  s.ncIncomingProgramBlocks = nibbleValue(text, 5, 2) / 7 * 8;
  const bool sizesFit = s.ncIncomingProgramBlocks >= kMinProgramChars &&
                        s.ncIncomingProgramBlocks <= kMaxProgramChars &&
                        s.ncIncomingArchiveBytes <= kMaxArchiveBytes;
  if (!s.lenient && !sizesFit) {
    // Without this the blocks after a refused header would still be accepted.
    s.ncNextBlock = -1;
    return nakBecause(kMalformedReason);
  }
  return {};
}

// A data block in its place: a header taken before it, numbered as the
// transfer expects (counting down to 0, the number given twice), its length
// field the payload's length, archive blocks whole armour.
bool ncBlockFits(const SimState& s, std::string_view text, bool archive) {
  if (text.size() < 11 || text[2] != '3' || s.ncNextBlock < 0) return false;
  const std::uint32_t block = nibbleValue(text, 3, 1);
  // The cast relies on the test above having ruled out -1.
  if (block != static_cast<std::uint32_t>(s.ncNextBlock) || nibbleValue(text, 9, 1) != block) return false;
  const std::string_view payload = text.substr(11);
  if (nibbleValue(text, 5, 2) != payload.size() || payload.empty()) return false;
  if (archive) return isWholeArmour(payload);
  // The code file is armour text: every character has bit 7 set.
  for (const char c : payload)
    if ((static_cast<unsigned char>(c) & 0x80) == 0) return false;
  return true;
}

SimAnswer ncBlockIn(SimState& s, std::string_view text, char type) {
  const std::uint32_t block = nibbleValue(text, 3, 1);
  const std::string_view payload = text.substr(std::min<std::size_t>(11, text.size()));
  SimNcProgram& p = s.ncIncoming;
  const std::size_t programChars = s.ncIncomingProgramBlocks;
  // The injected failure fires once, even for a lenient controller, and ends the transfer like a
  // real bad block.
  if (std::exchange(s.ncFailNextBlock, false)) {
    s.ncNextBlock = -1;
    return nakBecause(kMalformedReason);
  }
  if (!s.lenient) {
    // Whether the code is already full decides if this block is archive, and the same test picks
    // the destination below. A block therefore belongs wholly to one part: with 1536 code
    // characters, blocks of 1024 and 512 fill the code and the third starts the archive.
    if (!ncBlockFits(s, text, p.code.size() >= programChars)) {
      s.ncNextBlock = -1;  // the transfer is over; a new one starts with its header
      return nakBecause(kMalformedReason);
    }
    // After block 0 this reaches -1, so further blocks are refused until a new header arrives.
    --s.ncNextBlock;
  }
  // The code is kept in its armoured form, while the archive is decoded before it is stored;
  // ncFetch() depends on this difference.
  if (p.code.size() < programChars)
    p.code.append(payload);
  else
    p.archive += unarmour(payload);
  if (block == 0) {
    // The controller keeps whole groups of the code and the archive's own length.
    p.code.resize(std::min(p.code.size(), programChars));
    p.archive.resize(std::min(p.archive.size(), s.ncIncomingArchiveBytes));
    // Stored only with block 0, so an upload broken off earlier leaves the previous program of
    // that type in place.
    s.ncPrograms[type] = p;
  }
  return {};
}

SimAnswer ncSend(SimState& s, std::string_view text) {
  if (text.size() < 5) return nakBecause(kMalformedReason);
  if (text[2] == '0') return ncHeaderIn(s, text);
  return ncBlockIn(s, text, text[1]);
}

SimAnswer ncFetch(SimState& s, std::string_view text) {
  const char type = text[1];
  const auto it = s.ncPrograms.find(type);
  if (it == s.ncPrograms.end()) return nakBecause(kMalformedReason);
  const SimNcProgram& p = it->second;
  // Reverses the conversion made for the header: 1024 characters are reported as 896 bytes.
  const std::size_t progSize = p.code.size() / 8 * 7;
  const std::size_t progBlocks = blocksOf(progSize, kArchiveBytes);
  const std::size_t total = progBlocks + blocksOf(p.archive.size(), kArchiveBytes);
  const std::uint32_t block = nibbleValue(text, 3, 1);
  std::string out{'N', type};
  // Block number 0xFF asks for the header, built with the same field positions that ncHeaderIn()
  // reads.
  if (block == 0xFF) {
    out += '0';
    out += number(0xFF, 1);
    out += number(static_cast<std::uint32_t>(progSize), 2);
    out += number(static_cast<std::uint32_t>(total), 1);
    out += p.date;
    out += number(static_cast<std::uint32_t>(p.archive.size()), 2);
    out += p.archiveDigit;
    out += p.sourceDigit;
    return ackWithReply(out);
  }
  // The range test comes first, so a request for a block that does not exist leaves the injected
  // failure pending.
  if (block >= total || std::exchange(s.ncFailNextBlock, false)) return nakBecause(kMalformedReason);
  // Numbers count down while the data runs forward. Code of 1536 characters and an archive of 100
  // bytes make three blocks: 2 holds the first 1024 characters, 1 the other 512, and 0 the
  // archive.
  const std::size_t i = total - 1 - block;
  const std::string payload = i < progBlocks
                                  ? p.code.substr(i * kProgramChars, kProgramChars)
                                  : armour(p.archive.substr((i - progBlocks) * kArchiveBytes, kArchiveBytes));
  out += '3';
  out += number(block, 1);
  out += number(static_cast<std::uint32_t>(payload.size()), 2);
  out += number(block, 1);
  out += payload;
  return ackWithReply(out);
}

// ---- R-parameters and machine data -------------------------------------------

std::size_t headOf(char kindLetter) {
  // R telegrams have the 13-character file field between the first two characters and the last two
  // of the head, which gives 17 instead of 8.
  return (kindLetter == 'R' || kindLetter == 'r' || kindLetter == 'f' || kindLetter == 'F') ? 17 : 8;
}

bool isDigits(std::string_view t, std::size_t at, std::size_t n) {
  if (at + n > t.size()) return false;
  return std::all_of(t.begin() + static_cast<long>(at), t.begin() + static_cast<long>(at + n),
                     [](char c) { return c >= '0' && c <= '9'; });
}

int numberAt(std::string_view t, std::size_t at) {
  int v = 0;
  for (std::size_t i = 0; i < 3; ++i) v = v * 10 + (t[at + i] - '0');
  return v;
}

std::uint32_t hexAt(std::string_view t, std::size_t at, std::size_t n) {
  std::uint32_t v = 0;
  // Stops at the end of the text, so a cut-off field yields a smaller number instead of reading
  // past the end.
  for (std::size_t i = 0; i < n && at + i < t.size(); ++i) {
    const char c = t[at + i];
    // Clearing bit 0x20 folds lower case to upper: 'a' becomes 'A' and counts as 10.
    v = v * 16 + static_cast<std::uint32_t>(c <= '9' ? c - '0' : (c & ~0x20) - 'A' + 10);
  }
  return v;
}

// The set a telegram's set character names: 'X' set 0, '0' set 1, '1' set 2;
// any other is refused (-1), or taken as set 0 by a lenient controller.
int setOf(char c, bool lenient) {
  if (c == 'X') return 0;
  if (c == '0') return 1;
  if (c == '1') return 2;
  return lenient ? 0 : -1;
}

// The value (kind, set, n); null when the controller holds none.
SimValue* findValue(SimState& s, char kind, int set, int n) {
  // Uses find() at each level because operator[] would create the set, and holdsSet() would then
  // report it as present.
  auto k = s.values.find(kind);
  if (k == s.values.end()) return nullptr;
  auto st = k->second.find(set);
  if (st == k->second.end()) return nullptr;
  auto v = st->second.find(n);
  return v == st->second.end() ? nullptr : &v->second;
}

bool isStringDef(const SimState& s, char kind, int n) {
  const auto k = s.definitions.find(kind);
  if (k == s.definitions.end()) return false;
  const auto d = k->second.find(n);
  return d != k->second.end() && d->second.isString;
}

// Reads "-", blanks and a decimal number; returns the text, moves pos.
std::string numberText(std::string_view t, std::size_t& pos) {
  std::string v;
  // Blanks between the sign and the digits are left out of the result: "-  12.5" becomes "-12.5".
  // When no number stands at pos, the result is empty.
  if (pos < t.size() && t[pos] == '-') v += t[pos++];
  while (pos < t.size() && t[pos] == ' ') ++pos;
  while (pos < t.size() && ((t[pos] >= '0' && t[pos] <= '9') || t[pos] == '.' || t[pos] == ','))
    v += t[pos++];
  return v;
}

// The file-name field of an R telegram (13 characters, right-aligned).
std::string fileField(std::string_view text) {
  std::string name(text.substr(2, std::min<std::size_t>(13, text.size() > 2 ? text.size() - 2 : 0)));
  // For a field of blanks only, find_first_not_of() gives npos and the whole name is erased.
  name.erase(0, name.find_first_not_of(' '));
  return name;
}

bool sameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// An R value telegram must name the file of the definitions the set holds.
bool fileFits(const SimState& s, char kind, int set, std::string_view text) {
  if (kind != 'R' || s.lenient) return true;
  const auto held = s.rFileNames.find(set);
  // A set with no recorded name accepts any file name; the name is recorded by definitionsSend().
  return held == s.rFileNames.end() || sameName(held->second, fileField(text));
}

// Whether the controller keeps values of the kind in that set.
bool holdsSet(const SimState& s, char kind, int set) {
  const auto k = s.values.find(kind);
  return k != s.values.end() && k->second.count(set) != 0;
}

SimAnswer valuesFetch(SimState& s, std::string_view text) {
  const char kind = text[0];
  const int set = setOf(text[1], s.lenient);
  if (set < 0 || !fileFits(s, kind, set, text)) return nakBecause(kMalformedReason);
  if (kind == 'M' && !s.lenient && !holdsSet(s, kind, set)) return nakBecause(kUnknownSetReason);
  // Requests lack the two characters that close the head of a value telegram. The "00" added below
  // brings the answer to 17 or 8, the heads valuesSend() expects.
  const std::size_t head = kind == 'R' ? 15 : 6;
  std::string out = std::string(text.substr(0, std::min(head, text.size()))) + "00";
  // Each entry is a separator and three digits; a tail shorter than four characters is ignored.
  for (std::size_t at = head; at + 4 <= text.size(); at += 4) {
    if (!isDigits(text, at + 1, 3)) return nakBecause(kMalformedReason);
    const int n = numberAt(text, at + 1);
    const SimValue* held = findValue(s, kind, set, n);
    if (!s.lenient && !held) return nakBecause(kind == 'M' ? kUnknownParameterReason : kMalformedReason);
    // Only a lenient controller gets here without a held value, and it then answers "0".
    const std::string value = held ? held->text : "0";
    char num[8];
    std::snprintf(num, sizeof num, " %03d", n);
    out += num;
    // Strings carry their length as four hex digits because they may contain blanks. Parameter 7
    // with the text "AB" goes out as " 0070002AB", while a number follows its parameter directly.
    if (held ? held->isString : isStringDef(s, kind, n)) {
      char len[8];
      std::snprintf(len, sizeof len, "%04X", static_cast<unsigned>(value.size()));
      out += len + value;
    } else {
      out += value;
    }
  }
  return ackWithReply(out);
}

// Every entry is checked before any is taken: a refused telegram changes nothing.
SimAnswer valuesSend(SimState& s, std::string_view text) {
  const char kind = text[0] == 'r' ? 'R' : 'M';
  const int set = setOf(text[1], s.lenient);
  if (set < 0 || !fileFits(s, kind, set, text)) return nakBecause(kMalformedReason);
  std::vector<std::pair<int, SimValue>> taken;
  std::size_t at = headOf(text[0]);
  while (at < text.size()) {
    if (!isDigits(text, at + 1, 3)) return nakBecause(kMalformedReason);
    const int n = numberAt(text, at + 1);
    at += 4;
    const SimValue* held = findValue(s, kind, set, n);
    // A strict controller changes only values it already holds; new numbers come in through
    // definitions.
    if (!s.lenient && !held) return nakBecause(kMalformedReason);
    SimValue v{{}, held ? held->isString : isStringDef(s, kind, n)};
    // Older firmware takes string values as text, like numbers.
    if (v.isString && !s.olderFirmware) {
      if (at + 4 > text.size()) return nakBecause(kMalformedReason);
      const std::uint32_t len = hexAt(text, at, 4);
      if (at + 4 + len > text.size()) return nakBecause(kMalformedReason);
      v.text = std::string(text.substr(at + 4, len));
      at += 4 + len;
    } else {
      // Numbers have no length field and run to the next blank. For the last entry find() returns
      // npos, which min() turns into the end of the text.
      const std::size_t end = std::min(text.find(' ', at), text.size());
      v.text = std::string(text.substr(at, end - at));
      at = end;
    }
    taken.emplace_back(n, std::move(v));
  }
  // Reached only when the whole telegram has parsed. Where a number occurs twice, the later entry
  // wins.
  for (auto& [n, v] : taken) s.values[kind][set][n] = std::move(v);
  return {};
}

// One definition entry; false when malformed.
bool readDefinition(SimState& s, char kind, int set, std::string_view t, std::size_t& at) {
  const std::size_t start = at;
  if (!isDigits(t, at + 1, 3)) return false;
  const int n = numberAt(t, at + 1);
  at += 4;
  // The two hex digits give the length of the text after them, so "05" skips 7 characters in all.
  at += 2 + hexAt(t, at, 2);  // controller text
  at += 2 + 1;                // group, access
  if (at + 2 > t.size()) return false;
  const bool isString = !s.olderFirmware && t.substr(at, 2) == "ST";
  at += 2;
  at += isString ? 4 : 1;  // format
  at += 3;                 // decimals, mark, extra mark
  if (at > t.size()) return false;
  std::string value;
  if (isString) {
    const std::uint32_t len = hexAt(t, at, 4);
    value = std::string(t.substr(at + 4, len));
    at += 4 + len;
  } else {
    // Three numbers follow one another and each pass overwrites value, so the third is the one
    // kept. Blanks are skipped only before the second and third.
    for (int i = 0; i < 3; ++i) {
      while (i > 0 && at < t.size() && t[at] == ' ') ++at;
      value = numberText(t, at);
    }
    // Older firmware takes a string record's text in the value's place.
    while (s.olderFirmware && at < t.size() && !((t[at] == 'R' || t[at] == 'M') && isDigits(t, at + 1, 3)))
      value += t[at++];
  }
  // Catches a string length that runs past the text before any map is changed.
  if (at > t.size()) return false;
  // The entry is kept exactly as received, so definitionsFetch() can return it unparsed. This map
  // holds the latest definition for the whole kind, the next one what each set was given.
  s.definitions[kind][n] = {std::string(t.substr(start, at - start)), isString};
  s.setDefinitions[kind][set][n] = s.definitions[kind][n];
  // Also creates the value, which is what lets valuesSend() accept this number afterwards.
  s.values[kind][set][n] = {value, isString};
  return true;
}

SimAnswer definitionsSend(SimState& s, std::string_view text) {
  const char kind = text[0] == 'f' ? 'R' : 'M';
  const int set = setOf(text[1], s.lenient);
  if (set < 0) return nakBecause(kMalformedReason);
  std::size_t at = headOf(text[0]);
  s.setDefinitions[kind][set].clear();  // the send replaces the set's definitions
  // Entries take effect as they are read, unlike in valuesSend(): after a refusal the set holds
  // those before the malformed one.
  while (at < text.size())
    if (!readDefinition(s, kind, set, text, at)) return nakBecause(kMalformedReason);
  // Recorded only after every entry was read. From then on fileFits() holds the set's value
  // telegrams to this name.
  if (kind == 'R') s.rFileNames[set] = fileField(text);
  return {};
}

// The definitions the set was given, or else every one of the kind.
const std::map<int, SimDefinition>* definitionsOf(const SimState& s, char kind, int set) {
  // A set that was sent an empty list still has an entry here and returns that empty list, not the
  // kind's definitions.
  if (const auto k = s.setDefinitions.find(kind); k != s.setDefinitions.end()) {
    if (const auto d = k->second.find(set); d != k->second.end()) return &d->second;
  }
  const auto k = s.definitions.find(kind);
  return k == s.definitions.end() ? nullptr : &k->second;
}

SimAnswer definitionsFetch(const SimState& s, std::string_view text) {
  const char kind = text[0] == 'F' ? 'R' : 'M';
  std::string out(text.substr(0, 2));
  // Pads the two copied characters with blanks to the full head. Without definitions, this head
  // alone is the answer.
  out.resize(headOf(text[0]), ' ');
  if (const auto* held = definitionsOf(s, kind, setOf(text[1], s.lenient)))
    for (const auto& [n, d] : *held) out += d.wire;
  return ackWithReply(out);
}

}  // namespace

char ncTypeOfSlot(int slot) {
  // The element type is char, so sizeof equals the number of slots. Other slot numbers give NUL.
  return slot >= 0 && slot < static_cast<int>(sizeof kSlotTypes) ? kSlotTypes[slot] : '\0';
}

std::string ncStampItems(const SimState& s) {
  std::string items;
  for (int slot = 0; slot < static_cast<int>(sizeof kSlotTypes); ++slot) {
    const auto it = s.ncPrograms.find(kSlotTypes[slot]);
    if (it == s.ncPrograms.end()) continue;
    // Slot 0 yields "@n0" with the date, then "@z0" with the archive and source digits. Slots
    // without a program add nothing.
    items += "@n";
    items += static_cast<char>('0' + slot);
    items += it->second.date;
    items += "@z" + std::to_string(slot);
    items += it->second.archiveDigit;
    items += it->second.sourceDigit;
  }
  return items;
}

bool answerNcTelegram(SimState& s, std::string_view text, SimAnswer& a) {
  // The length test guards the fixed positions that both handlers read, such as the type at 1 and
  // the block number at 3.
  if (text.size() < 5 || (text[0] != 'n' && text[0] != 'N')) return false;
  a = text[0] == 'n' ? ncSend(s, text) : ncFetch(s, text);
  return true;
}

bool answerRmTelegram(SimState& s, std::string_view text, SimAnswer& a) {
  if (text.size() < 2) return false;
  // For values, capitals fetch and small letters send, and likewise for definitions. F and f
  // concern the R-parameters, D and d the machine data.
  switch (text[0]) {
    case 'R':
    case 'M':
      a = valuesFetch(s, text);
      return true;
    case 'r':
    case 'm':
      a = valuesSend(s, text);
      return true;
    case 'f':
    case 'd':
      a = definitionsSend(s, text);
      return true;
    case 'F':
    case 'D':
      a = definitionsFetch(s, text);
      return true;
    default:
      return false;
  }
}

}  // namespace tools::kvxsim
