/*
 * Holds INI text as ordered lines grouped by section, answers lookups and edits on them, and
 * writes untouched lines back as they were read. parse() sorts the lines into preamble_ and
 * sections_, then builds index_, which maps a folded section name to the position of its first
 * section. Key reads and key edits go through findSection(), so they reach only the first of
 * several sections with one name. Code that adds or removes sections has to keep index_ in step,
 * as appendSection() and reindex() do. A document has no lock of its own; save() takes the file's
 * lock for the write.
 */
#include "platform/profile/ProfileDocument.h"

#include <climits>

#include "platform/fs/FileLock.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"

namespace platform::profile {
namespace {

// Only one matching pair goes: "a" gives a and "" gives an empty value, while a lone quote or "a'
// stays as it is.
std::string_view stripQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// name in lower case, in one of two per-thread buffers that keep their
// capacity: a lookup allocates nothing.
const std::string& folded(std::string_view name, int slot) {
  // The returned text lasts until the next call with the same slot on this thread; sections use
  // slot 0 and keys slot 1. The folding has to agree with text::toLowerAscii, which folded the
  // stored names, or lookups would miss.
  thread_local std::string buffers[2];
  std::string& fold = buffers[slot];
  fold.assign(name);
  for (char& c : fold) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return fold;
}

std::string_view stripTrailingBlanks(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Section and key names passed in are compared without blanks at their ends,
// so " k " finds and replaces "k" instead of adding a line per write.
std::string_view name(std::string_view s) {
  s = stripTrailingBlanks(s);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// The end of the line starting at start: LF, CR LF or a CR alone ends it.
// Returns the line's length and sets next to the start of the next line.
std::size_t lineAt(std::string_view bytes, std::size_t start, std::size_t& next) {
  const std::size_t end = bytes.find_first_of("\r\n", start);
  if (end == std::string_view::npos) {
    next = bytes.size();
    return bytes.size() - start;
  }
  next = end + 1;
  // In "a\r\nb" the end is 1 and next becomes 3. In "a\r\rb" next is 2, so the second CR yields an
  // empty line of its own.
  if (bytes[end] == '\r' && next < bytes.size() && bytes[next] == '\n') ++next;
  return end - start;
}

}  // namespace

ProfileDocument::Line ProfileDocument::parseLine(std::string_view raw) {
  Line line;
  line.raw = std::string(raw);
  const std::string_view body = text::trim(raw);
  if (body.empty() || body.front() == ';') return line;  // blank or comment
  const auto eq = body.find('=');
  // Without '=' eq is npos and substr takes the whole body, so "abc" is a key with an empty value.
  // "a=b=c" splits at the first sign, and "=x" has no key and so is not a key line.
  line.key = std::string(text::trim(body.substr(0, eq)));
  line.fold = text::toLowerAscii(line.key);
  if (eq != std::string_view::npos) line.value = std::string(text::trim(body.substr(eq + 1)));
  line.isKey = !line.key.empty();
  return line;
}

// raw takes the value as given and value its trimmed form: k with " 1 " gives raw "k= 1 " and
// value "1", the same value a later parse of that line finds.
ProfileDocument::Line ProfileDocument::keyLine(std::string_view key, std::string_view value) {
  Line line;
  line.raw.reserve(key.size() + 1 + value.size());
  line.raw.append(key).append(1, '=').append(value);
  line.key = std::string(key);
  line.fold = text::toLowerAscii(key);
  line.value = std::string(text::trim(value));
  line.isKey = true;
  return line;
}

ProfileDocument ProfileDocument::parse(std::string_view bytes) {
  ProfileDocument doc;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t next = 0;
    const std::string_view raw = bytes.substr(start, lineAt(bytes, start, next));
    start = next;

    const std::string_view body = text::trim(raw);
    if (!body.empty() && body.front() == '[') {
      // '[' is at 0, so a found ']' is at 1 or later: "[A] x" gives length 1 and the name A.
      // Without ']' the huge length is cut at the line's end, so "[A" is named A too.
      const std::string_view inner = body.substr(1, body.find(']') - 1);
      doc.sections_.push_back({std::string(raw), std::string(text::trim(inner)), {}});
      continue;
    }
    // Key lookups do not search preamble_; serialize() writes it first.
    auto& lines = doc.sections_.empty() ? doc.preamble_ : doc.sections_.back().lines;
    lines.push_back(parseLine(raw));
  }
  doc.reindex();
  return doc;
}

// Emptied before reading, so a failed load leaves no lines of an earlier file behind.
int ProfileDocument::load(std::string_view path) {
  *this = ProfileDocument();
  std::string bytes;
  if (const int err = fs::readFile(path, bytes)) return err;
  *this = parse(bytes);
  return 0;
}

int ProfileDocument::save(std::string_view path) const {
  // Under the file's lock, so that a save never lands in the middle of
  // another program's read-change-write.
  fs::FileLock lock(path);
  if (const int err = lock.error()) return err;
  // The bytes go to the path the lock reports, not to the spelling passed in.
  const int err = fs::writeAtomic(lock.path(), serialize());
  if (err != fs::kOk) lock.discardCreated();
  return err;
}

// A last line that was read without a line end gets CR LF as well.
std::string ProfileDocument::serialize() const {
  std::string out;
  out.reserve(byteCountHint());
  const auto put = [&out](const std::string& raw) {
    out += raw;
    out += "\r\n";
  };
  for (const Line& line : preamble_) put(line.raw);
  for (const Section& section : sections_) {
    put(section.header);
    for (const Line& line : section.lines) put(line.raw);
  }
  return out;
}

// The serialized size give or take: a line's bytes and its line end.
std::size_t ProfileDocument::byteCountHint() const {
  std::size_t n = 0;
  for (const Line& line : preamble_) n += line.raw.size() + 2;
  for (const Section& section : sections_) {
    n += section.header.size() + 2;
    for (const Line& line : section.lines) n += line.raw.size() + 2;
  }
  return n;
}

ProfileDocument::Section& ProfileDocument::appendSection(std::string_view name) {
  Section section;
  section.header.reserve(name.size() + 2);
  section.header.append(1, '[').append(name).append(1, ']');
  section.name = std::string(name);
  sections_.push_back(std::move(section));
  // try_emplace leaves an existing position alone, so the first section of a name stays the one
  // found. The returned reference is valid until sections_ grows or shrinks.
  index_.try_emplace(text::toLowerAscii(name), sections_.size() - 1);
  return sections_.back();
}

// With [A], [B], [a] the map holds a at 0 and b at 1, because the later a is not entered.
void ProfileDocument::reindex() {
  index_.clear();
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    index_.try_emplace(text::toLowerAscii(sections_[i].name), i);
  }
}

const ProfileDocument::Section* ProfileDocument::findSection(std::string_view section) const {
  const auto it = index_.find(folded(name(section), 0));
  return it == index_.end() ? nullptr : &sections_[it->second];
}

ProfileDocument::Section* ProfileDocument::findSection(std::string_view name) {
  // as_const selects the const overload; without it this function would call itself without end.
  return const_cast<Section*>(std::as_const(*this).findSection(name));
}

const ProfileDocument::Line* ProfileDocument::findKey(const Section& section, std::string_view key) {
  const std::string& fold = folded(name(key), 1);
  for (const Line& line : section.lines) {
    // The isKey test matters for an empty key: blank and comment lines have an empty fold too and
    // would match.
    if (line.isKey && line.fold == fold) return &line;
  }
  return nullptr;
}

// When the result is false, value keeps what the caller had in it.
bool ProfileDocument::find(std::string_view section, std::string_view key, std::string& value) const {
  const Section* s = findSection(section);
  const Line* line = s ? findKey(*s, key) : nullptr;
  if (line == nullptr) return false;
  value = std::string(stripQuotes(line->value));
  return true;
}

std::string ProfileDocument::get(std::string_view section, std::string_view key, std::string_view def,
                                 std::size_t bufSize) const {
  // Zero has to leave here, since bufSize - 1 would wrap to the largest size and nothing would be
  // cut. With bufSize 4, abcdef comes out as abc.
  if (bufSize == 0) return {};
  std::string value;
  if (!find(section, key, value)) value = std::string(stripTrailingBlanks(def));
  if (value.size() > bufSize - 1) value.resize(bufSize - 1);
  return value;
}

int ProfileDocument::getInt(std::string_view section, std::string_view key, int def) const {
  std::string value;
  // A key with no value, or with just a pair of quotes, gives def like a missing one.
  if (!find(section, key, value) || value.empty()) return def;
  const long number = text::toLong(value);
  // Where long is wider than int, 3000000000 gives 2147483647 instead of a changed number from the
  // cast.
  if (number > INT_MAX) return INT_MAX;
  if (number < INT_MIN) return INT_MIN;
  return static_cast<int>(number);
}

std::vector<std::string> ProfileDocument::sectionNames() const {
  std::vector<std::string> names;
  names.reserve(sections_.size());
  for (const Section& section : sections_) names.push_back(section.name);
  return names;
}

std::vector<std::string> ProfileDocument::keys(std::string_view section) const {
  std::vector<std::string> names;
  if (const Section* s = findSection(section)) {
    for (const Line& line : s->lines) {
      if (line.isKey) names.push_back(line.key);
    }
  }
  return names;
}

std::vector<Entry> ProfileDocument::section(std::string_view section) const {
  std::vector<Entry> entries;
  if (const Section* s = findSection(section)) {
    for (const Line& line : s->lines) {
      // Quotes stay on the value here, unlike in find(), so entries passed on to setSection()
      // write them back.
      if (line.isKey) entries.emplace_back(line.key, line.value);
    }
  }
  return entries;
}

// A missing section compares like one without key lines. Order and letter case count, so k=1 and
// K=1 differ.
bool ProfileDocument::sameSection(std::string_view section, const ProfileDocument& other,
                                  std::string_view otherSection) const {
  static const std::vector<Line> none;
  const Section* a = findSection(section);
  const Section* b = other.findSection(otherSection);
  const std::vector<Line>& x = a ? a->lines : none;
  const std::vector<Line>& y = b ? b->lines : none;
  std::size_t i = 0, j = 0;
  for (;;) {
    while (i < x.size() && !x[i].isKey) ++i;
    while (j < y.size() && !y[j].isKey) ++j;
    // Both sides must run out together: a=1, b=2 against a=1 alone stops with only j at its end
    // and gives false.
    if (i == x.size() || j == y.size()) return i == x.size() && j == y.size();
    if (x[i].key != y[j].key || x[i].value != y[j].value) return false;
    ++i, ++j;
  }
}

bool ProfileDocument::hasSection(std::string_view section) const { return findSection(section) != nullptr; }

void ProfileDocument::set(std::string_view section, std::string_view key, std::string_view value) {
  key = name(key);
  Section* s = findSection(section);
  if (s == nullptr) {
    s = &appendSection(name(section));
  }
  if (const Line* found = findKey(*s, key)) {
    Line& line = const_cast<Line&>(*found);
    // keyLine() finishes the new line before the assignment replaces the key it reads from.
    // Spacing around '=' is lost: "k = 1" becomes "k=2".
    line = keyLine(line.key, value);  // in place, with the file's spelling of the key
    return;
  }
  // A new key goes after the section's last line that is not blank, so the
  // blank line in front of the next section stays there.
  auto pos = s->lines.end();
  while (pos != s->lines.begin() && text::trim(std::prev(pos)->raw).empty()) --pos;
  // With a=1 and a blank line, pos stops at the blank and the new key lands between them.
  s->lines.insert(pos, keyLine(key, value));
}

void ProfileDocument::removeKey(std::string_view section, std::string_view key) {
  Section* s = findSection(section);
  if (s == nullptr) return;
  for (auto it = s->lines.begin(); it != s->lines.end(); ++it) {
    if (it->isKey && text::equalsNoCase(it->key, name(key))) {
      // erase() invalidates the iterator, so the loop has to end here. With k=1 and k=2, the next
      // lookup finds 2.
      s->lines.erase(it);
      return;
    }
  }
}

void ProfileDocument::removeSection(std::string_view section) {
  section = name(section);
  std::erase_if(sections_, [section](const Section& s) { return text::equalsNoCase(s.name, section); });
  // Sections behind an erased one have moved down: after B goes from A, B, C, the old position 2
  // of C would be past the end.
  reindex();
}

void ProfileDocument::setSection(std::string_view section, const std::vector<Entry>& entries) {
  Section* s = findSection(section);
  if (s == nullptr) {
    s = &appendSection(name(section));
  }
  std::vector<Line> trailingBlanks;
  while (!s->lines.empty() && text::trim(s->lines.back().raw).empty()) {
    trailingBlanks.push_back(std::move(s->lines.back()));
    s->lines.pop_back();
  }
  // Comments in the section go too; only its trailing blank lines survive. Names repeated in
  // entries give repeated lines, where set() would replace the first.
  s->lines.clear();
  s->lines.reserve(entries.size() + trailingBlanks.size());
  for (const Entry& entry : entries) s->lines.push_back(keyLine(name(entry.first), entry.second));
  s->lines.insert(s->lines.end(), trailingBlanks.begin(), trailingBlanks.end());
}

}  // namespace platform::profile
