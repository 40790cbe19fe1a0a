/*
 * Holds a module's source as one buffer of NUL-terminated lines plus a table of line numbers and
 * offsets, and rewrites it through preprocessing steps. Loading fills the buffer, turns each line
 * end into a NUL and builds the table, on which the steps then work. A step either edits
 * characters in place, drops table entries, or writes new text and redirects the offsets to it.
 * Errors go to the caller's error list with the line's original number, and a flag in the options
 * records that something failed; running out of memory throws instead.
 */
#include "compiler/core/CSourceText.h"

#include "compiler/core/CBinFile.h"
#include "compiler/core/COptionSet.h"
#include "compiler/core/CErrorList.h"
#include "compiler/core/CompilerConstants.h"
#include "compiler/core/Exceptions.h"
#include "compiler/core/MessageNumbers.h"
#include "compiler/core/CharClasses.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace compiler {
namespace {

// An entry's position is the index that both lookup functions below translate, so moving an entry
// changes what a stored index means.
constexpr std::array<const char*, 18> kPreprocessingSteps{"/s",
                                                          "/b",
                                                          "/w",
                                                          "/e",
                                                          "/f",
                                                          "/l",
                                                          "/r",
                                                          "/z",
                                                          "/m",
                                                          "/p",
                                                          "nc_mod",
                                                          "nc_upper",
                                                          "nc_comdel",
                                                          "nc_dellzeile",
                                                          "kvx_del_verein",
                                                          "kvx_init",
                                                          "kvx_beginn_res",
                                                          "pre_def"};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

const char* preprocessingStepName(int index) {
  return index >= 0 && index < static_cast<int>(kPreprocessingSteps.size()) ? kPreprocessingSteps[index]
                                                                            : nullptr;
}

// Compares the whole name with case significant, so "/S" is unknown while "/s" gives 0.
int preprocessingStepIndex(std::string_view name) {
  for (std::size_t i = 0; i < kPreprocessingSteps.size(); ++i)
    if (name == kPreprocessingSteps[i]) return static_cast<int>(i);
  return -1;
}

// The old text is dropped only after the new bytes are read and the file is closed. A failure in
// the later steps no longer has the old text to fall back on.
void CSourceText::Read(std::string_view path) {
  CBinFile file(path, open::kReadText);
  try {
    incoming_.resize(file.Length());
  } catch (const std::bad_alloc&) {
    throwPlain(messages_, msg::kOutOfMemory);
  }
  // The first resize makes room for the full length; this one cuts the string to the number of
  // bytes Read reported.
  incoming_.resize(file.Read(incoming_.data(), incoming_.size()));
  file.Close();
  stripCarriageReturns(incoming_);
  Clear();
  // After the swap incoming_ holds the emptied old buffer, whose memory serves the next read.
  buffer_.swap(incoming_);
  try {
    // The added line end makes sure that the last line is terminated too, as indexLines relies on
    // it.
    buffer_.push_back('\n');
  } catch (const std::bad_alloc&) {
    throwPlain(messages_, msg::kOutOfMemory);
  }
  indexLines();
}

// The bytes must not point into this object's own buffer, which is emptied before they are copied.
void CSourceText::SetText(std::string_view bytes) {
  Clear();
  try {
    buffer_.reserve(bytes.size() + 1);
    buffer_.assign(bytes);
    buffer_.push_back('\n');
  } catch (const std::bad_alloc&) {
    throwPlain(messages_, msg::kOutOfMemory);
  }
  indexLines();
}

// Cuts the buffer, which ends with a line end, into its lines. The table is
// sized once from the count of line ends: growing it line by line would copy
// it again and again, into memory a new process touches for the first time.
void CSourceText::indexLines() {
  const auto ends = static_cast<std::size_t>(std::count(buffer_.begin(), buffer_.end(), '\n'));
  try {
    lines_.reserve(std::max(kSourceLineReserve, ends));
  } catch (const std::bad_alloc&) {
    throwPlain(messages_, msg::kOutOfMemory);
  }
  lines_.push_back({1, 0});
  char* const data = buffer_.data();
  const std::size_t size = buffer_.size();
  for (std::size_t i = 0; i < size; ++i) {
    const void* lf = std::memchr(data + i, '\n', size - i);
    if (!lf) break;
    i = static_cast<std::size_t>(static_cast<const char*>(lf) - data);
    data[i] = '\0';
    // A line end at the very end of the buffer starts no further line. For "A\nB\n" plus the added
    // line end, entries arise at offsets 0, 2 and 4; the last one is empty and the loop below
    // removes it. Empty lines at the end go the same way, but the first entry stays.
    if (i + 1 < size) lines_.push_back({static_cast<int>(lines_.size()) + 1, i + 1});
  }
  while (lines_.size() > 1 && buffer_[lines_.back().offset] == '\0') lines_.pop_back();
}

void CSourceText::Clear() {
  buffer_.clear();
  lines_.clear();
}

// Squeezes each run of blanks to one space and strips both ends of a line, so that " A \t B "
// becomes "A B". The lines are copied in table order into a new buffer, which also leaves behind
// the text of removed lines. Offsets taken before this step are no longer valid.
void CSourceText::ncMod() {
  std::string packed;
  packed.reserve(buffer_.size());
  for (Line& l : lines_) {
    const char* p = buffer_.data() + l.offset;
    l.offset = packed.size();
    while (isBlank(*p)) ++p;
    for (; *p; ++p) {
      // Leading blanks are already skipped, so the first character copied is not a blank and
      // back() in the next test looks at this line's own text.
      if (!isBlank(*p)) {
        packed.push_back(*p);
      } else if (packed.back() != ' ') {
        packed.push_back(' ');
      }
    }
    // The size test keeps an empty line from touching what the line before it wrote.
    if (packed.size() > l.offset && packed.back() == ' ') packed.pop_back();
    packed.push_back('\0');
  }
  buffer_.swap(packed);
}

// Changes only a to z and keeps every length, so offsets stay valid. Quoted text is not treated
// differently.
void CSourceText::ncUpper() {
  for (std::size_t k = 0; k < lines_.size(); ++k)
    for (char* p = mutableLine(k); *p; ++p)
      if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
}

// A line marker counts only in the first column and empties the line; an inline marker cuts at its
// first occurrence, quoted or not. With ";" as inline marker, "X = 1  ; note" is found at 7, cut
// back over two spaces to 5, and leaves "X = 1". Emptied lines keep their table entry until
// ncDellzeile.
void CSourceText::ncComdel(std::string_view lineMarker, std::string_view inlineMarker) {
  for (std::size_t k = 0; k < lines_.size(); ++k) {
    char* text = mutableLine(k);
    // Every text starts with an empty marker, so without the first test an unset marker would
    // empty all lines.
    if (!lineMarker.empty() && std::string_view(text).starts_with(lineMarker)) {
      text[0] = '\0';
      continue;
    }
    if (inlineMarker.empty()) continue;
    const std::size_t at = std::string_view(text).find(inlineMarker);
    if (at == std::string_view::npos) continue;
    std::size_t end = at;
    while (end > 0 && text[end - 1] == ' ') --end;
    text[end] = '\0';
  }
}

// Only table entries go; the bytes stay in the buffer, so the other lines' offsets hold. The table
// may end up empty.
void CSourceText::ncDellzeile() {
  std::erase_if(lines_, [this](const Line& l) {
    for (const char* p = buffer_.data() + l.offset; *p; ++p)
      if (!isBlank(*p)) return false;
    return true;
  });
}

// Lines beginning with '/' must come before all other text. Once another non-empty line was seen,
// each further one is reported, sets linkError and is emptied so that later steps do not meet it.
// Empty lines do not count as other text, but a line of blanks does.
void CSourceText::kvxDelVerein(CErrorList& errors, COptionSet& options) {
  bool otherSeen = false;
  for (std::size_t k = 0; k < lines_.size(); ++k) {
    char* text = mutableLine(k);
    if (text[0] == '\0') continue;
    if (text[0] != '/') {
      otherSeen = true;
      continue;
    }
    if (!otherSeen) continue;
    errors.addRaw(0, lineNumber(k), RawError::kNoPosition, msg::kLateDeclaration);
    options.linkError = true;
    text[0] = '\0';
  }
}

// Splits a line into name and value; the caller has already checked that it begins with the
// keyword. With keyword "DEF", the line "DEF MAX 10 + 1" gives the name "MAX" and the value "10 +
// 1".
bool CSourceText::checkDefine(std::size_t k, std::string_view keyword, Define& define, CErrorList& errors,
                              COptionSet& options) const {
  const char* start = line(k);
  const char* p = start + keyword.size();
  // Captures p by reference, so the reported position is wherever scanning had got to when the
  // check failed.
  auto fail = [&](int message) {
    errors.addRaw(0, lineNumber(k), lineOffset(k) + static_cast<std::size_t>(p - start), message);
    options.parseError = true;
    return false;
  };
  if (*p && !isBlank(*p)) return fail(msg::kDefineNoSeparator);
  while (isBlank(*p)) ++p;
  const char* name = p;
  while (isNameChar(*p)) ++p;
  if (p == name) return fail(msg::kDefineNoName);
  if (*p && !isBlank(*p)) return fail(msg::kDefineBadNameEnd);
  define.name.assign(name, p);
  while (isBlank(*p)) ++p;
  if (!*p) return fail(msg::kDefineNoValue);
  // The value is the whole rest of the line, including any blanks at its end.
  define.value = p;
  return true;
}

// A define acts only on the lines after it, since the list grows while the lines are walked. If a
// name is defined twice, the earlier define replaces it first and the later one finds only what
// that value brought in.
void CSourceText::preDef(std::string_view keyword, CErrorList& errors, COptionSet& options) {
  if (keyword.empty()) return;
  std::vector<Define> defines;
  std::vector<Line> kept;
  kept.reserve(lines_.size());
  for (std::size_t k = 0; k < lines_.size(); ++k) {
    if (std::string_view(line(k)).starts_with(keyword)) {
      Define d;
      if (checkDefine(k, keyword, d, errors, options)) defines.push_back(std::move(d));
      continue;  // define lines go, valid or not
    }
    if (!defines.empty()) expandDefines(k, defines);
    // Copied after the expansion, because expandDefines may have given the entry a new offset.
    kept.push_back(lines_[k]);
  }
  lines_.swap(kept);
}

// Replaces each define's name in line k, in definition order. A changed line
// is written anew at the end of the buffer, so earlier offsets stay valid.
void CSourceText::expandDefines(std::size_t k, const std::vector<Define>& defines) {
  // Most lines name no define: they are left without being copied. (What a
  // define brings in can only name another one once some name was found.)
  const std::string_view original(line(k));
  if (std::none_of(defines.begin(), defines.end(),
                   [&](const Define& d) { return original.find(d.name) != std::string_view::npos; }))
    return;
  std::string text(original);
  bool changed = false;
  for (const Define& d : defines) changed = replaceName(text, d) || changed;
  if (!changed) return;
  // This may move the buffer, after which the view "original" must not be used; text is a separate
  // copy.
  growFor(text.size() + 1);
  lines_[k].offset = buffer_.size();
  buffer_.append(text);
  buffer_.push_back('\0');
}

// One pass over the text; what a value brings in is not searched again by
// this define. Later defines may expand it, so a chain of defines multiplies
// a line's length: past the source ceiling that is running out of memory.
bool CSourceText::replaceName(std::string& text, const Define& d) const {
  // Only whole names are replaced. With name "N" and value "10", "N+NX" becomes "10+NX": the first
  // N stands alone, the second is followed by a name character and is passed over.
  std::string out;
  std::size_t from = 0;
  std::size_t at = 0;
  while ((at = text.find(d.name, at)) != std::string::npos) {
    const std::size_t end = at + d.name.size();
    const bool boundary =
        (at == 0 || !isNameChar(text[at - 1])) && (end == text.size() || !isNameChar(text[end]));
    if (!boundary) {
      ++at;
      continue;
    }
    // The sum is the line's length if this were the last replacement: text already built, the gap,
    // the value and the unread rest.
    if (out.size() + (at - from) + d.value.size() + (text.size() - end) > kMaxSourceBytes)
      throwPlain(messages_, msg::kOutOfMemory);
    out.append(text, from, at - from);
    out.append(d.value);
    from = at = end;
  }
  // checkDefine accepts no empty name, so a replacement always moves from past 0 and 0 means there
  // was none.
  if (from == 0) return false;
  out.append(text, from, std::string::npos);
  text.swap(out);
  return true;
}

void CSourceText::growFor(std::size_t extra) {
  if (buffer_.size() + extra <= buffer_.capacity()) return;
  if (buffer_.size() + extra > kMaxSourceBytes) throwPlain(messages_, msg::kOutOfMemory);
  // Rounds the missing bytes up to whole steps, at least one, so that many appended lines share
  // one reallocation.
  const std::size_t steps = (buffer_.size() + extra - buffer_.capacity()) / kSourceGrowStep + 1;
  try {
    buffer_.reserve(buffer_.capacity() + steps * kSourceGrowStep);
  } catch (const std::bad_alloc&) {
    throwPlain(messages_, msg::kOutOfMemory);
  }
}

}  // namespace compiler
