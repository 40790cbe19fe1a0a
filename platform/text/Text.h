#pragma once
// Text handling of the logic libraries: Windows-1252 byte strings, numbers
// read and written the C-library way whatever the process locale is, and
// bounded copies. No Qt.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::text {

// Windows-1252 <-> UTF-8. The five bytes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to U+0081 ... so that they survive a round
// trip. Characters that Windows-1252 cannot hold become `replacement`.
std::string cp1252ToUtf8(std::string_view bytes);
std::string utf8ToCp1252(std::string_view utf8, char replacement = '?');
// UTF-16 code units (as files written by wide-character programs hold them)
// -> Windows-1252. A surrogate pair is one character; a lone surrogate and a
// character Windows-1252 cannot hold become one `replacement`.
std::string utf16ToCp1252(std::u16string_view units, char replacement = '?');
// Every byte belongs to a well-formed UTF-8 sequence.
bool isValidUtf8(std::string_view bytes);

// atoi/atol semantics: leading blanks, optional sign, leading decimal digits
// ("12x" -> 12, "abc" -> 0, "0abc" -> 0).
long toLong(std::string_view s);
// sscanf "%i": decimal, "0x" hex or leading-zero octal; false when no digit.
bool scanInt(std::string_view s, long& value);
// sscanf "%lx" with a 32-bit long: hex digits with optional "0x" and sign;
// longer numbers keep their low 32 bits. False when no digit.
bool scanHex32(std::string_view s, std::uint32_t& value);
// The next decimal number of a list from pos on ("%ld" of sscanf: blanks,
// optional sign, digits); pos moves past it. False, pos unchanged, when none.
bool scanNextLong(std::string_view s, std::size_t& pos, long& value);
// strtod in the "C" locale: leading part, 0.0 when nothing parses.
double toDouble(std::string_view s);
// Like toDouble, but reports whether any number was read and how many bytes it took.
bool scanDouble(std::string_view s, double& value, std::size_t* used = nullptr);

// printf in the "C" locale ("." as decimal point always).
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// An argument of fillPlaceholders: a number or a text.
using FormatArg = std::variant<long long, std::string>;
// Fills the printf-style conversions of a language text in order with args
// ("%%" gives "%"), locale-independent; flags and width are kept. Numbers
// take %d/%i/%u/%x/%X/%o/%c, texts %s; a kind mismatch is converted (a text
// read as a number the toLong way). A conversion without its argument is
// dropped, so a text with more placeholders than arguments reads nothing
// that is not there.
std::string fillPlaceholders(std::string_view pattern, const std::vector<FormatArg>& args);
// The kinds of the conversions in pattern, in order: 'd' for a number, 's'
// for a text, '?' for one that fillPlaceholders does not fill ("%s Nr. %d"
// gives "sd"). What two languages' texts must agree in.
std::string placeholderKinds(std::string_view pattern);
// A language text that a library fetches by number, with the kinds of the
// arguments it fills in (as placeholderKinds spells them, "" for none).
struct TextUse {
  int id;
  const char* kinds;
};

// Copies at most cap-1 bytes and always terminates (cap > 0). Returns the
// number of bytes copied.
std::size_t copyBounded(char* dst, std::size_t cap, std::string_view src);
// The first maxBytes bytes of s.
std::string cut(std::string_view s, std::size_t maxBytes);
// Every blank of text becomes '_', in place: how names and units are
// written as single words in the recording and list files.
void BlanksToUnderscores(std::string& text);

// ASCII-only letter case, as the Windows file and profile functions compare names.
bool equalsNoCase(std::string_view a, std::string_view b);
// a sorts before b when both are taken in lower case (ASCII only).
bool lessNoCase(std::string_view a, std::string_view b);
std::string toUpperAscii(std::string_view s);
std::string toLowerAscii(std::string_view s);
std::string_view trim(std::string_view s);  // blanks, tabs, CR, LF

// Firmware and program version texts ("5.04", "5_22", "5_22a"): negative, 0
// or positive as a is older than, as old as or newer than b. Parts are split
// on '.' and '_' and between digits and other characters; parts that are
// both numbers compare as numbers ("5_9" before "5_10"), a number is newer
// than a text, texts compare without regard to case; with all else equal
// the version with more parts is the newer. The one version order of the
// suite: every list of versions is sorted by it.
int compareVersions(std::string_view a, std::string_view b);

}  // namespace platform::text
