/*
 * Splits a connection line at white space into the fields of a connection and joins them again.
 * The first word decides between a bus line and a serial line, and each kind has its own token
 * order and length limits.
 */
#include "project/model/ConnectionLine.h"

#include <cctype>
#include <vector>

#include "platform/text/Text.h"
#include "project/model/ModelConstants.h"

namespace project::model {
namespace {

using platform::text::cut;

std::vector<std::string> tokens(const std::string& s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    const std::size_t start = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

// The word must stand at the very start of the line; anything else, even an empty line, counts as
// serial.
int busKind(const std::string& line) {
  if (line.starts_with("PEAKPAR")) return 2;
  if (line.starts_with("PEAKUSB")) return 3;
  if (line.starts_with("IFAK")) return 4;
  return 1;
}

const char* busWord(int kind) {
  switch (kind) {
    case 2:
      return "PEAKPAR";
    case 3:
      return "PEAKUSB";
    default:
      return "IFAK";
  }
}

}  // namespace

bool ParseConnectionLine(const std::string& line, Verbindung& out, const ConnectionRules& rules) {
  const auto t = tokens(line);
  out.kind = busKind(line);
  // Fields are filled as far as the tokens reach, so out may be partly changed even when the
  // result is false.
  if (out.kind != 1) {
    if (t.size() >= 2) out.busSetting = t[1];
    // The two setting tokens are stored as one text: "PEAKUSB 1 2 lib" gives the setting "1 2" and
    // the stem "lib".
    if (t.size() >= 3) out.busSetting = cut(t[1] + " " + t[2], rules.busSettingChars);
    if (t.size() >= 4) out.busStem = cut(t[3], kTextChars);
    return t.size() >= 4;
  }
  std::string* field[] = {&out.baud,       &out.parity, &out.dataBits,    &out.stopBits,
                          &out.serialStem, &out.flow,   &out.transferBaud};
  const std::size_t caps[] = {kBaudChars, 1, 1, rules.stopBitsChars, kSerialStemChars, 1, kTransferBaudChars};
  // Tokens beyond the seventh are ignored, and fields without a token keep their earlier content.
  for (std::size_t i = 0; i < 7 && i < t.size(); ++i) *field[i] = cut(t[i], caps[i]);
  if (t.size() >= 7) return true;
  if (t.size() == 6 && rules.allowSixSerialTokens) {
    // A six-token line lacks the transfer baud rate, so it gets this default, and composing it
    // later writes seven tokens.
    out.transferBaud = "9600";
    return true;
  }
  return false;
}

std::string ComposeConnectionLine(const Verbindung& v) {
  if (v.kind == 1)
    return v.baud + " " + v.parity + " " + v.dataBits + " " + v.stopBits + " " + v.serialStem + " " + v.flow +
           " " + v.transferBaud;
  return std::string(busWord(v.kind)) + " " + v.busSetting + " " + v.busStem;
}

}  // namespace project::model
