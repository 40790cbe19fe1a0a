// The layouts that interleave source lines with entries or code: listing,
// rewritten source and mix file.

#include "compiler/core/CCodeGenerator.h"
#include "compiler/core/CSourceText.h"
#include "compiler/core/Messages.h"
#include "compiler/core/OutputLayouts.h"
#include "platform/text/Text.h"
#include "compiler/core/MessageNumbers.h"

namespace compiler::layout {
namespace {

using platform::text::format;

constexpr int kEntryMark = 113;
constexpr int kMixHeading = 115;
constexpr std::size_t kDumpRowBytes = 16;
constexpr std::size_t kDumpGapAfter = 8;

// Entries shown beneath source lines, in list order; the rest (no line, or
// a line the text does not have) are kept for the end.
class LineEntries {
 public:
  LineEntries(const std::vector<ErrorListEntry>& entries, int listLevel, const CSourceText& source) {
    for (const ErrorListEntry& e : entries) {
      if (e.level > listLevel) continue;
      const bool onALine = e.line > 0 && static_cast<std::size_t>(e.line) <= source.count();
      (onALine ? byLine_ : rest_).push_back(&e);
    }
  }
  // Text 113 and the message of every entry of line number n.
  void appendAfter(std::string& out, int n, const Messages& messages) const {
    // The whole list is scanned for each source line, so several entries of one line keep their
    // list order.
    for (const ErrorListEntry* e : byLine_)
      if (e->line == n) out += messages.text(kEntryMark) + e->msg + "\r\n\r\n";
  }
  std::string rest(const Messages& messages) const {
    std::string out;
    for (const ErrorListEntry* e : rest_) out += "\r\n" + messages.text(kEntryMark) + e->msg + "\r\n";
    return out;
  }

 private:
  // These point into the caller's entry vector, which must stay alive and unchanged as long as
  // this object is used.
  std::vector<const ErrorListEntry*> byLine_, rest_;
};

// Code bytes [from, to) as dump rows of 16, the first row starting at from.
void dump(std::string& out, const std::vector<std::uint8_t>& code, std::size_t from, std::size_t to,
          bool trailingBlank) {
  // The second test cuts a range that reaches past the code, so a debug position beyond the end
  // reads nothing.
  for (std::size_t pos = from; pos < to && pos < code.size(); ++pos) {
    // Columns count from the start of the range, not from a multiple of 16: a dump from 5 has rows
    // at 0005 and 0015.
    const std::size_t column = (pos - from) % kDumpRowBytes;
    // Each row brings its own line break in front, so the text ends without one and the caller
    // adds it.
    if (column == 0)
      out += format(trailingBlank ? "\r\n (%04lx): " : "\r\n (%04lx):", static_cast<unsigned long>(pos));
    if (column == kDumpGapAfter) out += ' ';
    out += format(" %02x", code[pos]);
  }
}

// "%4u" without the formatting machinery: the listing writes two per line.
void appendNumber4(std::string& out, unsigned n) {
  // Digits are filled in from the back; a 32-bit number has at most ten. 42 becomes two blanks and
  // "42", while 12345 keeps all five digits and widens the column.
  char text[12];
  char* p = text + sizeof text;
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n);
  while (text + sizeof text - p < 4) *--p = ' ';
  out.append(p, static_cast<std::size_t>(text + sizeof text - p));
}

// Two numbers of four, their punctuation and CR LF make 17 characters; the rest is room for wider
// numbers. It only sizes the reservation, so a low guess costs time, not text.
constexpr std::size_t kListingLineExtra = 20;  // the numbers before each line

}  // namespace

std::string listing(const ModuleEntry& module, const CSourceText& source,
                    const std::vector<ErrorListEntry>& entries, int listLevel, const Messages& messages) {
  std::string out;
  appendListing(out, module, source, entries, listLevel, messages);
  return out;
}

void appendListing(std::string& out, const ModuleEntry& module, const CSourceText& source,
                   const std::vector<ErrorListEntry>& entries, int listLevel, const Messages& messages) {
  const LineEntries lines(entries, listLevel, source);
  out.reserve(out.size() + source.buffer().size() + source.count() * kListingLineExtra);
  out += "\r\n" + messages.text(msg::kModuleWord) + "  " + module.name + "\r\n\r\n";
  for (std::size_t k = 0; k < source.count(); ++k) {
    const unsigned n = static_cast<unsigned>(source.lineNumber(k));
    appendNumber4(out, module.firstLine + n - 1);  // "%4u (%4u):   "
    out += " (";
    appendNumber4(out, n);
    out += "):   ";
    out += source.line(k);
    out += "\r\n";
    lines.appendAfter(out, static_cast<int>(n), messages);
  }
  out += "\r\n";
  out += lines.rest(messages);
  out += "\r\n\r\n";
}

std::string rewrite(const CSourceText& source, const std::vector<ErrorListEntry>& entries, int listLevel,
                    const Messages& messages) {
  const LineEntries lines(entries, listLevel, source);
  std::string out;
  out.reserve(source.buffer().size() + source.count());
  for (std::size_t k = 0; k < source.count(); ++k) {
    out += source.line(k);
    out += "\r\n";
    lines.appendAfter(out, source.lineNumber(k), messages);
  }
  out += "\r\n";
  out += lines.rest(messages);
  return out;
}

std::string mixFile(const std::vector<ModuleEntry>& modules, const std::vector<DebugRecord>& records,
                    const std::vector<std::uint8_t>& code, const SourceReader& readSource,
                    const Messages& messages) {
  std::string out = messages.text(kMixHeading);
  // Next code byte to dump. It runs on across the modules, so no byte is printed twice.
  std::size_t cursor = 0;
  for (std::size_t m = 0; m < modules.size(); ++m) {
    CSourceText source(messages);
    readSource(m, source);
    out += "\r\n\r\n" + messages.text(msg::kModuleWord) + "  " + modules[m].name + "\r\n\r\n";
    std::size_t shown = 0;
    for (std::size_t r = 0; r < records.size(); ++r) {
      if (records[r].module != static_cast<int>(m)) continue;
      for (;
           shown < source.count() && static_cast<std::uint32_t>(source.lineNumber(shown)) <= records[r].value;
           ++shown)
        out += "\r\n" + std::string(source.line(shown));
      // A record's code ends where the next record of the whole list begins, whichever module that
      // belongs to; the last one runs to the end of the code.
      const std::size_t end = r + 1 < records.size() ? records[r + 1].position : code.size();
      // Records at positions 0, 12 and 12 dump bytes 0 to 11 for the first and nothing for the
      // second, as its range is empty.
      if (end > cursor) {
        dump(out, code, cursor, end, true);
        cursor = end;
      }
    }
    out += "\r\n\r\n\r\n\r\n";
  }
  // Code that no record above covered, for example all of it when there are no records.
  dump(out, code, cursor, code.size(), false);
  out += "\r\n";
  return out;
}

}  // namespace compiler::layout
