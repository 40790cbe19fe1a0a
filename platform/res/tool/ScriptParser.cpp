/*
 * Turns script text into a ResourceScript in one pass over its lines. Each line is cut into
 * tokens_, and block_ picks the handler that reads them: top level, string table, menu or dialog.
 * Items and controls go to the menu or dialog added last, so the opening line must come before
 * them. A faulty line ends in fail(), which records message and line, and its false travels up to
 * parse(). Sorting by id waits until the whole script has been read.
 */
#include "platform/res/tool/ScriptParser.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "platform/text/Text.h"

namespace platform::res {
namespace {

struct KindName {
  const char* name;
  ControlKind kind;
};

// dialogLine() searches this table from the front and compares exactly, so "edit" in small letters
// is unknown. The order of the entries has no effect on the result.
constexpr KindName kKinds[] = {
    {"STATIC", ControlKind::Static},     {"EDIT", ControlKind::Edit},
    {"BUTTON", ControlKind::Button},     {"DEFBUTTON", ControlKind::DefButton},
    {"CHECKBOX", ControlKind::CheckBox}, {"RADIO", ControlKind::Radio},
    {"GROUPBOX", ControlKind::GroupBox}, {"COMBOBOX", ControlKind::ComboBox},
    {"LISTBOX", ControlKind::ListBox},   {"LISTVIEW", ControlKind::ListView},
    {"TREEVIEW", ControlKind::TreeView}, {"PROGRESS", ControlKind::Progress},
    {"SLIDER", ControlKind::Slider},     {"SPIN", ControlKind::Spin},
    {"TAB", ControlKind::Tab},           {"CUSTOM", ControlKind::Custom},
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Reads decimal or 0x numbers with an optional minus sign: "-0x10" gives -16. Characters left
// after the digits make it fail, as in "12a", and so does a value too large for long long.
bool parseNumber(std::string_view s, long long& value) {
  bool negative = false;
  if (!s.empty() && s.front() == '-') {
    negative = true;
    s.remove_prefix(1);
  }
  int base = 10;
  // A bare "0x" has size 2 and stays decimal; from_chars then stops at the x, and the leftover
  // makes it fail.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  if (negative) value = -value;
  return true;
}

template <class T>
void sortById(std::vector<T>& items) {
  // newId() has refused repeated ids by now, so the order within a list is fully settled by id.
  std::stable_sort(items.begin(), items.end(), [](const T& a, const T& b) { return a.id < b.id; });
}

}  // namespace

bool ScriptParser::parse(std::string_view source, ResourceScript& script) {
  *this = ScriptParser{};
  // Drops what the caller's object held before. After an error it keeps the entries read up to
  // then, unsorted.
  script = {};
  script_ = &script;
  if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);
  // A last line without a line break counts too: for "a\nb" the second round finds no break, takes
  // end as 3 and sets pos to 4, which ends the loop. A closing line break adds no further line.
  for (std::size_t pos = 0; pos < source.size();) {
    std::size_t end = source.find('\n', pos);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(pos, end - pos);
    pos = end + 1;
    // Raised before the line is parsed, so that fail() reports numbers starting at 1.
    ++line_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!parseLine(line)) return false;
  }
  if (!finish()) return false;
  sortById(script.strings);
  sortById(script.menus);
  sortById(script.dialogs);
  return true;
}

bool ScriptParser::parseLine(std::string_view line) {
  if (!tokenize(line)) return false;
  // Blank and comment lines end here in any block. stringTableLine() relies on this, as it reads
  // tokens_[0] without checking that it exists.
  if (tokens_.empty()) return true;
  switch (block_) {
    case Block::None:
      return topLevel();
    case Block::StringTable:
      return stringTableLine();
    case Block::Menu:
      return menuLine();
    case Block::Dialog:
      return dialogLine();
  }
  return true;
}

bool ScriptParser::tokenize(std::string_view line) {
  tokens_.clear();
  std::size_t pos = 0;
  while (pos < line.size()) {
    if (isBlank(line[pos])) {
      ++pos;
      continue;
    }
    // A # opens a comment only at the start of a line. After another token it begins an ordinary
    // word, so a remark behind an item is reported as an unexpected field.
    if (tokens_.empty() && line[pos] == '#') return true;
    Token token;
    if (line[pos] == '"') {
      token.quoted = true;
      if (!readQuoted(line, pos, token.text)) return false;
    } else {
      // A quote ends a bare word as a blank does, so 1"a" gives the two tokens 1 and a.
      const std::size_t start = pos;
      while (pos < line.size() && !isBlank(line[pos]) && line[pos] != '"') ++pos;
      token.text = std::string(line.substr(start, pos - start));
    }
    tokens_.push_back(std::move(token));
  }
  return true;
}

// Expects pos on the opening quote and leaves it just behind the closing one, where tokenize()
// goes on. A text cannot run over a line end, as only one line is passed in.
bool ScriptParser::readQuoted(std::string_view line, std::size_t& pos, std::string& out) {
  ++pos;  // opening quote
  while (pos < line.size()) {
    const char c = line[pos++];
    if (c == '"') return true;
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash at the very end has nothing to escape, so the text is reported as unclosed.
    if (pos >= line.size()) break;
    switch (line[pos++]) {
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case '"':
        out += '"';
        break;
      case '\\':
        out += '\\';
        break;
      default:
        return fail("unknown escape \\" + std::string(1, line[pos - 1]));
    }
  }
  return fail("text without closing double quote");
}

bool ScriptParser::topLevel() {
  std::string keyword;
  if (!word(0, keyword)) return false;
  // Kept for finish(), which reports a block that is never closed at this line.
  blockLine_ = line_;
  if (keyword == "STRINGTABLE") {
    if (!expectCount(1)) return false;
    block_ = Block::StringTable;
    return true;
  }
  if (keyword == "MENU") {
    ScriptMenu menu;
    if (!expectCount(2) || !id(1, menu.id) || !newId(menuIds_, menu.id, "menu")) return false;
    script_->menus.push_back(std::move(menu));
    block_ = Block::Menu;
    menuDepth_ = 0;
    return true;
  }
  if (keyword == "DIALOG") {
    ScriptDialog d;
    // The chain stops at the first failure, so the message belongs to the first bad field. newId()
    // stands last and reports a duplicate only when the rest of the line is valid.
    if (!expectCount(7) || !id(1, d.id) || !coordinate(2, d.x) || !coordinate(3, d.y) ||
        !coordinate(4, d.width) || !coordinate(5, d.height) || !text(6, d.caption) ||
        !newId(dialogIds_, d.id, "dialog"))
      return false;
    script_->dialogs.push_back(std::move(d));
    block_ = Block::Dialog;
    return true;
  }
  return fail("unknown keyword " + keyword);
}

bool ScriptParser::stringTableLine() {
  // Checked before the id, since END would otherwise fail as a number. In quotes it does not close
  // the block.
  if (!tokens_[0].quoted && tokens_[0].text == "END") {
    block_ = Block::None;
    return expectCount(1);
  }
  ScriptString s;
  if (!expectCount(2) || !id(0, s.id) || !text(1, s.text) || !newId(stringIds_, s.id, "string")) return false;
  script_->strings.push_back(std::move(s));
  return true;
}

bool ScriptParser::menuLine() {
  std::string keyword;
  if (!word(0, keyword)) return false;
  ScriptMenuItem item;
  // Taken before POPUP raises the depth, so a popup has the level it stands on and its entries one
  // more: for POPUP and then ITEM directly under MENU the depths are 0 and 1.
  item.depth = static_cast<std::uint16_t>(menuDepth_);
  if (keyword == "END") {
    if (!expectCount(1)) return false;
    // One END closes one level: the innermost open popup, or the menu itself at depth 0.
    if (menuDepth_ == 0) {
      block_ = Block::None;
    } else {
      --menuDepth_;
    }
    return true;
  }
  if (keyword == "SEPARATOR") {
    item.kind = MenuItemKind::Separator;
    if (!expectCount(1)) return false;
  } else if (keyword == "ITEM") {
    item.kind = MenuItemKind::Command;
    if (!expectCount(3) || !id(1, item.id) || !text(2, item.text)) return false;
  } else if (keyword == "POPUP") {
    item.kind = MenuItemKind::Popup;
    if (!expectCount(2) || !text(1, item.text)) return false;
    ++menuDepth_;
  } else {
    return fail("unknown menu keyword " + keyword);
  }
  script_->menus.back().items.push_back(std::move(item));
  return true;
}

bool ScriptParser::dialogLine() {
  std::string keyword;
  if (!word(0, keyword)) return false;
  if (keyword == "END") {
    block_ = Block::None;
    return expectCount(1);
  }
  if (keyword != "CONTROL") return fail("unknown dialog keyword " + keyword);
  ScriptControl c;
  std::string kind;
  if (!expectCount(8) || !id(1, c.id) || !word(2, kind) || !coordinate(3, c.x) || !coordinate(4, c.y) ||
      !coordinate(5, c.width) || !coordinate(6, c.height) || !text(7, c.text))
    return false;
  // Looked up after the other fields were read, so a bad coordinate is reported before an unknown
  // kind.
  const auto found =
      std::find_if(std::begin(kKinds), std::end(kKinds), [&](const KindName& k) { return kind == k.name; });
  if (found == std::end(kKinds)) return fail("unknown control kind " + kind);
  c.kind = found->kind;
  // back() is valid because topLevel() adds the dialog before it sets Block::Dialog.
  script_->dialogs.back().controls.push_back(std::move(c));
  return true;
}

bool ScriptParser::finish() {
  if (block_ == Block::None) return true;
  // fail() takes its number from line_, which stands on the last line by now.
  line_ = blockLine_;
  return fail("block without END");
}

bool ScriptParser::expectCount(std::size_t count) {
  if (tokens_.size() == count) return true;
  // count is also the index of the first surplus token: for 1 "a" extra with count 2, tokens_[2]
  // is extra.
  return fail(tokens_.size() < count ? "too few fields" : "unexpected field " + tokens_[count].text);
}

bool ScriptParser::word(std::size_t index, std::string& out) {
  if (index >= tokens_.size() || tokens_[index].quoted) return fail("keyword expected");
  out = tokens_[index].text;
  return true;
}

bool ScriptParser::text(std::size_t index, std::string& out) {
  if (index >= tokens_.size() || !tokens_[index].quoted) return fail("quoted text expected");
  const std::string& utf8 = tokens_[index].text;
  out = platform::text::utf8ToCp1252(utf8);
  // Whatever Windows-1252 cannot hold (or broken UTF-8) does not come back whole.
  if (platform::text::cp1252ToUtf8(out) != utf8) return fail("text not representable in Windows-1252");
  return true;
}

bool ScriptParser::id(std::size_t index, std::uint32_t& out) {
  long long value = 0;
  // The value is checked while still a long long; cast first, 4294967296 would wrap to 0 and pass
  // as an id.
  if (index >= tokens_.size() || tokens_[index].quoted || !parseNumber(tokens_[index].text, value) ||
      value < 0 || value > 0xFFFFFFFFLL)
    return fail("id expected (0 to 4294967295)");
  out = static_cast<std::uint32_t>(value);
  return true;
}

bool ScriptParser::coordinate(std::size_t index, std::int16_t& out) {
  long long value = 0;
  // Range check before narrowing, as above: 40000 would otherwise turn into -25536.
  if (index >= tokens_.size() || tokens_[index].quoted || !parseNumber(tokens_[index].text, value) ||
      value < -32768 || value > 32767)
    return fail("coordinate expected (-32768 to 32767)");
  out = static_cast<std::int16_t>(value);
  return true;
}

// insert() tests and records in one step. Each kind has its own set, so a menu and a dialog may
// share an id.
bool ScriptParser::newId(std::unordered_set<std::uint32_t>& seen, std::uint32_t value, const char* what) {
  if (seen.insert(value).second) return true;
  return fail(std::string("duplicate ") + what + " id " + std::to_string(value));
}

// Returns false so that a caller can record the error and leave in one statement.
bool ScriptParser::fail(std::string message) {
  error_ = std::move(message);
  errorLine_ = line_;
  return false;
}

}  // namespace platform::res
