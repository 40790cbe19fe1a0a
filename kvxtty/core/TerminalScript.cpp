/*
 * Turns the text of a script into command lines and takes a single line apart. Load reads the file
 * and hands text and folder to SetText, which cleans the lines and replaces those held before.
 * ResolvePath then works against the folder stored there, so it depends on the latest load. The
 * free functions keep no state: they scan a line for its number, quoted arguments or slots, and
 * leave it to the caller to check the outcome.
 */
#include "kvxtty/core/TerminalScript.h"

#include "platform/fs/Fs.h"

namespace kvxtty {

namespace {

constexpr std::string_view kComment = "//";
constexpr std::string_view kSlotMark = "#$";

std::string_view trimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string_view trimLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// The line as it runs, or nothing for a line that is skipped.
std::optional<std::string> cleanLine(std::string_view line) {
  line = trimRight(line);
  if (line.empty() || line.starts_with(kComment)) return std::nullopt;
  // The search takes no notice of quotes: `9 "a//b"` is cut to `9 "a`, which leaves a quote open.
  if (const std::size_t at = line.find(kComment); at != std::string_view::npos)
    line = trimRight(line.substr(0, at));
  // Catches a line with blanks before its "//", which the test above lets through.
  if (line.empty()) return std::nullopt;
  return std::string(line);
}

}  // namespace

bool TerminalScript::Load(const std::string& path) {
  std::string text;
  if (platform::fs::readFile(path, text) != 0) return false;
  const std::string stored = platform::fs::fromStored(path);
  const std::size_t slash = stored.rfind('/');
  SetText(text, slash == std::string::npos ? std::string() : stored.substr(0, slash));
  return true;
}

void TerminalScript::SetText(std::string_view text, std::string folder) {
  lines_.clear();
  folder_ = std::move(folder);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (auto line = cleanLine(text.substr(0, end))) lines_.push_back(std::move(*line));
    // A last line without a line feed takes the whole rest and then empties the text, which ends
    // the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
}

std::string TerminalScript::ResolvePath(std::string_view name) const {
  if (!name.starts_with('%')) return platform::fs::fromStored(name);
  // Slashes behind the "%" are dropped so that the rest counts as relative to the folder.
  std::string relative = platform::fs::fromStored(name.substr(1));
  while (relative.starts_with('/')) relative.erase(0, 1);
  if (folder_.empty()) return relative;
  // Decision of the suite: a script names only files of its own folder.
  const auto inside = platform::fs::confine(folder_, relative);
  return inside ? *inside : std::string();
}

std::string JoinText(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (std::string_view p : parts) size += p.size();
  std::string text;
  text.reserve(size);
  for (std::string_view p : parts) text.append(p);
  return text;
}

std::optional<long> CommandNumber(std::string_view line) {
  line = trimLeft(line);
  const bool negative = line.starts_with('-');
  const std::string_view digits = negative ? line.substr(1) : line;
  if (digits.empty() || digits[0] < '0' || digits[0] > '9') return std::nullopt;
  long value = 0;
  // The bound on `value` keeps it from overflowing: reading stops once it has reached 100000, so
  // "1234567" gives 123456.
  for (std::size_t i = 0; i < digits.size() && digits[i] >= '0' && digits[i] <= '9' && value < 100000; ++i)
    value = value * 10 + (digits[i] - '0');
  return negative ? -value : value;
}

std::vector<std::string> QuotedArguments(std::string_view line, bool& complete) {
  std::vector<std::string> arguments;
  complete = true;
  for (std::size_t open = line.find('"'); open != std::string_view::npos; open = line.find('"', open)) {
    const std::size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos) {
      complete = false;
      break;
    }
    // Trailing blanks are kept, and "" still adds an empty argument, so later arguments hold their
    // positions.
    arguments.emplace_back(trimLeft(line.substr(open + 1, close - open - 1)));
    open = close + 1;
  }
  return arguments;
}

// Slots inside quoted text are text, not slots.
std::vector<int> SlotNumbers(std::string_view line, int highest) {
  std::vector<int> slots;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (quoted || line.substr(i, kSlotMark.size()) != kSlotMark) continue;
    const std::size_t digit = i + kSlotMark.size();
    const bool valid = digit < line.size() && line[digit] >= '0' && line[digit] - '0' <= highest;
    slots.push_back(valid ? line[digit] - '0' : -1);
    // The loop's increment lands on the character behind the mark, so a quote standing there still
    // toggles `quoted`.
    i = digit - 1;
  }
  return slots;
}

}  // namespace kvxtty
