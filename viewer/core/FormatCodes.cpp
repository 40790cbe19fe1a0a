/*
 * Translates display format codes into the separate fields of a format dialog and back, and maps a
 * grid of bit boxes to a value. FormatSetzen picks a reader by the code's first two letters, and
 * FormatLesen builds a code from the fields. The way back is not literal: "AB" and "BM" return as
 * "BB" codes and "AW" as an "ED" code.
 */
#include "viewer/core/FormatCodes.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "platform/text/Text.h"

namespace viewer {
namespace {

constexpr int kMaxBit = 31;
constexpr int kBitsPerByte = 8;
constexpr int kValueBits = 64;

std::optional<int> wholeNumber(std::string_view text) {
  text = platform::text::trim(text);
  int v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be a number that fits an int, so "3x" and an empty text give none. A minus
  // sign is accepted here; callers check the range.
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

bool readBits(std::string_view list, FormatFields& f) {
  f.choice = FormatChoice::Binary;
  for (const std::string& entry : CommaItems(list)) {
    const auto bit = wholeNumber(entry);
    if (!bit) return true;  // a text ends the list, as the dialog always did
    if (*bit < 0 || *bit > kMaxBit) return false;
    // "BB0,3" sets bits 0 and 3, which is 9; a bit named twice changes nothing.
    f.bits |= std::uint64_t{1} << *bit;
  }
  return true;
}

bool readInteger(const std::string& code, FormatFields& f) {
  f.choice = code[1] == 'D'   ? FormatChoice::Signed
             : code[1] == 'U' ? FormatChoice::Unsigned
                              : FormatChoice::Hex;
  // Any other size character leaves the default size and does not make the code invalid.
  if (code.size() > 2 && (code[2] == '1' || code[2] == '2' || code[2] == '4'))
    f.size = std::string(1, code[2]);
  const auto comma = code.find(',');
  if (comma == std::string::npos) return true;
  const auto bit = wholeNumber(std::string_view(code).substr(comma + 1));
  // A comma must be followed by a bit number from 0 to 31, so "EU1," is refused, whereas "EU1"
  // keeps the default start bit.
  if (!bit || *bit < 0 || *bit > kMaxBit) return false;
  f.startBit = std::to_string(*bit);
  return true;
}

void readFloat(const std::string& code, FormatFields& f) {
  f.choice = FormatChoice::Float;
  const auto dot = code.find('.');
  if (dot == std::string::npos) return;
  // "EF10.3" gives "10" and "3"; the 2 skips the letters.
  f.vorkomma = code.substr(2, dot - 2);
  f.nachkomma = code.substr(dot + 1);
}

bool readCode(const std::string& code, FormatFields& f) {
  if (code.size() < 2) return false;
  const std::string head = code.substr(0, 2);
  if (head == "AB" || head == "BM") {
    f.choice = FormatChoice::Binary;
    return true;
  }
  if (head == "AW") {
    f.choice = FormatChoice::Signed;
    return true;
  }
  if (head == "BB") return readBits(std::string_view(code).substr(2), f);
  if (head == "ED" || head == "EU" || head == "EH") return readInteger(code, f);
  if (head == "EF") {
    readFloat(code, f);
    return true;
  }
  return false;
}

std::string withoutBlanks(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

}  // namespace

std::vector<std::string> CommaItems(std::string_view text) {
  std::vector<std::string> items;
  std::string current;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') {
      // Quotes are dropped and only switch splitting off and on: "a,b" in quotes stays one item.
      // Blanks and control characters separate like commas, and empty items vanish, so 0,,3 gives
      // two items. The cast keeps bytes above 127 from counting as negative and thus as
      // separators.
      quoted = !quoted;
    } else if (!quoted && (c == ',' || static_cast<unsigned char>(c) <= ' ')) {
      if (!current.empty()) items.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) items.push_back(current);
  return items;
}

FormatFields FormatSetzen(const std::string& code, bool& valid) {
  FormatFields f;
  valid = readCode(platform::text::toUpperAscii(code), f);
  // A reader may have filled some fields before it failed, as with "BB0,40", where bit 0 is
  // already set; the caller gets plain defaults instead.
  if (!valid) f = FormatFields{};
  return f;
}

std::string FormatLesen(const FormatFields& f) {
  switch (f.choice) {
    case FormatChoice::Signed:
      return "ED" + f.size + "," + f.startBit;
    case FormatChoice::Unsigned:
      return "EU" + f.size + "," + f.startBit;
    case FormatChoice::Hex:
      return "EH" + f.size + "," + f.startBit;
    case FormatChoice::Binary: {
      std::string code = "BB";
      // Empty before the first bit, so the list starts without a comma.
      const char* separator = "";
      for (int bit = 0; bit <= kMaxBit; ++bit) {
        if ((f.bits >> bit) & 1u) {
          code += separator;
          code += std::to_string(bit);
          separator = ",";
        }
      }
      return code;
    }
    case FormatChoice::Float:
      break;
  }
  return "EF" + withoutBlanks(f.vorkomma) + "." + withoutBlanks(f.nachkomma);
}

// Boxes run from the highest bit down, eight to a list. With 2 bytes and offset 0, list 0 item 0
// is bit 15 and list 1 item 7 is bit 0; offset 4 moves both up by 4. Bits outside 0 to 63 give -1.
int BmBitOfBox(int bytes, int offset, int list, int item) {
  const long long bit = static_cast<long long>(offset) + kBitsPerByte * static_cast<long long>(bytes) - 1 -
                        (kBitsPerByte * static_cast<long long>(list) + item);
  return bit >= 0 && bit < kValueBits ? static_cast<int>(bit) : -1;
}

std::uint64_t BmValue(int bytes, int offset, const std::vector<bool>& boxes) {
  std::uint64_t value = 0;
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    if (!boxes[k]) continue;
    const int bit =
        BmBitOfBox(bytes, offset, static_cast<int>(k) / kBitsPerByte, static_cast<int>(k) % kBitsPerByte);
    // Boxes without a bit in the value are skipped, since shifting by -1 would be undefined.
    if (bit >= 0) value |= std::uint64_t{1} << bit;
  }
  return value;
}

}  // namespace viewer
