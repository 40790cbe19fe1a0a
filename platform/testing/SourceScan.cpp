/*
 * Scans C++ source as plain text, with no preprocessor or parser, to find out which values are
 * passed to a call. sourceFiles() supplies the texts, callArguments() cuts out the arguments of a
 * named call, constants() gathers constexpr definitions with their namespaces, and
 * argumentValues() uses those to turn an argument into literal values. The scan leans on the
 * source's layout: a namespace opens and closes on lines of its own, and its closing brace carries
 * a comment. No state is kept between calls.
 */
#include "platform/testing/SourceScan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/testing/FileBytes.h"

namespace suite::testing {

namespace fsys = std::filesystem;

namespace {

bool isIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string trimmed(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return {};
  const auto end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

bool isSource(const fsys::path& path) { return path.extension() == ".cpp" || path.extension() == ".h"; }

// Index of the character after the literal that starts at `at` (a quote).
std::size_t skipLiteral(const std::string& text, std::size_t at) {
  const char quote = text[at];
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    // The character after a backslash is stepped over, so an escaped quote does not end the
    // literal.
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == quote) {
      return i + 1;
    }
  }
  return text.size();
}

// The arguments of the call whose '(' is at `open`; empty when it never closes.
std::vector<std::string> splitArguments(const std::string& text, std::size_t open, bool& closed) {
  std::vector<std::string> arguments;
  std::string current;
  int depth = 0;
  closed = false;
  // The scan starts on the '(' itself, which raises depth to 1, so depth returns to 0 at the
  // matching bracket. In "(a, g(b, c))" only the first comma stands at depth 1: the arguments are
  // "a" and "g(b, c)". "()" gives one empty argument.
  for (std::size_t i = open; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      const std::size_t end = skipLiteral(text, i);
      current += text.substr(i, end - i);
      // The loop's ++i then lands just after the literal, so brackets and commas inside it are not
      // counted.
      i = end - 1;
      continue;
    }
    if (c == '(' || c == '{' || c == '[') ++depth;
    if (c == ')' || c == '}' || c == ']') --depth;
    if (depth == 0) {
      closed = true;
      arguments.push_back(trimmed(current));
      return arguments;
    }
    if (depth == 1 && c == ',') {
      arguments.push_back(trimmed(current));
      current.clear();
    } else if (i != open) {
      current += c;
    }
  }
  return {};
}

// The name of a namespace opened on this line ("" for an anonymous one).
bool opensNamespace(const std::string& line, std::string& name) {
  const std::string text = trimmed(line);
  if (text.rfind("namespace", 0) != 0 || text.back() != '{') return false;
  // 9 is the length of "namespace" and 10 adds the brace: "namespace a::b {" gives "a::b".
  name = trimmed(text.substr(9, text.size() - 10));
  return name.empty() ||
         std::all_of(name.begin(), name.end(), [](char c) { return isIdentifierChar(c) || c == ':'; });
}

bool closesNamespace(const std::string& line) { return trimmed(line).rfind("}  // namespace", 0) == 0; }

std::string joinScope(const std::vector<std::string>& scopes) {
  std::string scope;
  for (const std::string& s : scopes) {
    // An anonymous namespace has a place on the stack, so that closing it pops the right entry,
    // but it adds nothing to the name.
    if (s.empty()) continue;
    scope += scope.empty() ? s : "::" + s;
  }
  return scope;
}

// "constexpr <type> <name> = <value>;" in one statement.
bool readConstant(const std::string& statement, Constant& constant) {
  const auto constexprAt = statement.find("constexpr ");
  const auto equals = statement.find('=', constexprAt);
  if (constexprAt == std::string::npos || equals == std::string::npos) return false;
  const std::string left = trimmed(statement.substr(0, equals));
  auto nameBegin = left.size();
  while (nameBegin > 0 && isIdentifierChar(left[nameBegin - 1])) --nameBegin;
  // The walk back from the '=' finds the name: "constexpr int kMax = 4;" gives "kMax". With an
  // array's "]" before the '=' the name is empty and the statement is refused.
  constant.name = left.substr(nameBegin);
  // The house names constants kName (or in capitals, as window messages).
  if (constant.name.empty() ||
      !(constant.name[0] == 'k' || std::isupper(static_cast<unsigned char>(constant.name[0]))))
    return false;
  std::string value = trimmed(statement.substr(equals + 1));
  // The first literal is kept without its quotes, escapes as written: for "ab" skipLiteral()
  // returns 4, less 2 for the quotes.
  constant.isString = !value.empty() && value.front() == '"';
  if (constant.isString)
    value = value.substr(1, skipLiteral(value, 0) - 2);
  else
    value = trimmed(value.substr(0, value.find(';')));
  constant.value = value;
  return !constant.value.empty();
}

// A constant may name another constant ("kHelpKey = diag::kDiagHelpKey").
std::vector<std::string> valuesOf(const std::string& argument, const std::vector<Constant>& known,
                                  int depth) {
  // Bounds the recursion, so that constants naming each other in a circle still come to an end; at
  // this depth a value is returned as it is written.
  constexpr int kMaxDepth = 4;
  std::string text = trimmed(argument);
  const std::string cast = "static_cast<";
  if (text.rfind(cast, 0) == 0) {
    const auto open = text.find(">(");
    if (open == std::string::npos || text.back() != ')') return {};
    // In static_cast<int>(kA), 20 characters long, ">(" is at 15, and the 2 characters from 17 on
    // are "kA".
    text = trimmed(text.substr(open + 2, text.size() - open - 3));
  }
  if (text.empty()) return {};
  if (text.front() == '"') return {text.substr(1, skipLiteral(text, 0) - 2)};
  if (std::all_of(text.begin(), text.end(),
                  [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return {text};
  if (!std::all_of(text.begin(), text.end(), [](char c) { return isIdentifierChar(c) || c == ':'; }))
    return {};
  // "diag::kHelp" has its last colon at 5: the name is "kHelp" and the qualifier is the 4
  // characters before the two colons.
  const auto colon = text.rfind(':');
  const std::string name = colon == std::string::npos ? text : text.substr(colon + 1);
  // "XyText::kTrigger" names the kTrigger of a scope that ends in XyText,
  // when there is one.
  const std::string qualifier = colon == std::string::npos ? std::string() : text.substr(0, colon - 1);
  const auto inScope = [&qualifier](const Constant& c) {
    return qualifier.empty() || c.scope == qualifier || c.scope.ends_with("::" + qualifier);
  };
  // Without a match in the qualifier's scope, constants of that name in other scopes count too.
  // Several can match, so one argument can have several values.
  const bool anyInScope = std::any_of(known.begin(), known.end(),
                                      [&](const Constant& c) { return c.name == name && inScope(c); });
  std::vector<std::string> values;
  for (const Constant& c : known) {
    if (c.name != name || (anyInScope && !inScope(c))) continue;
    if (c.isString || depth == kMaxDepth) {
      values.push_back(c.value);
      continue;
    }
    for (std::string& v : valuesOf(c.value, known, depth + 1)) values.push_back(std::move(v));
  }
  return values;
}

}  // namespace

std::vector<SourceFile> sourceFiles(const std::string& root, const std::vector<std::string>& folders) {
  std::vector<SourceFile> files;
  for (const std::string& folder : folders) {
    const fsys::path base = fsys::path(root) / folder;
    if (!fsys::is_directory(base)) continue;
    for (const auto& entry : fsys::recursive_directory_iterator(base)) {
      const std::string relative = fsys::relative(entry.path(), root).generic_string();
      if (!entry.is_regular_file() || !isSource(entry.path())) continue;
      // The slash put in front lets a "tests" folder at the root match as well.
      if (("/" + relative).find("/tests/") != std::string::npos) continue;
      files.push_back({relative, readBytes(entry.path().string())});
    }
  }
  // Directory iteration has no fixed order; sorting makes the result repeatable.
  std::sort(files.begin(), files.end(),
            [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
  return files;
}

std::vector<std::vector<std::string>> callArguments(const std::string& text, const std::string& name) {
  std::vector<std::vector<std::string>> calls;
  for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    // "open" must not match inside "reopen(". A name that begins with a sign, such as ".send", may
    // follow an identifier, as in "port.send(".
    if (at > 0 && isIdentifierChar(text[at - 1]) && isIdentifierChar(name.front())) continue;
    auto open = at + name.size();
    while (open < text.size() && (text[open] == ' ' || text[open] == '\n')) ++open;
    if (open >= text.size() || text[open] != '(') continue;
    bool closed = false;
    std::vector<std::string> arguments = splitArguments(text, open, closed);
    if (closed) calls.push_back(std::move(arguments));
  }
  return calls;
}

std::vector<Constant> constants(const std::string& text) {
  std::vector<Constant> found;
  std::vector<std::string> scopes;
  std::string statement;
  std::size_t begin = 0;
  while (begin < text.size()) {
    auto end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(begin, end - begin);
    begin = end + 1;
    std::string name;
    if (statement.empty() && opensNamespace(line, name)) {
      scopes.push_back(name);
      continue;
    }
    if (statement.empty() && closesNamespace(line)) {
      if (!scopes.empty()) scopes.pop_back();
      continue;
    }
    if (statement.empty() && line.find("constexpr ") == std::string::npos) continue;
    statement += line + "\n";
    // A definition may span lines: they are joined up to the first line with a ';', and until then
    // namespace lines are not looked for. "constexpr int kMax =" and "7;" give kMax with the value
    // 7.
    if (line.find(';') == std::string::npos) continue;
    Constant constant;
    if (readConstant(statement, constant)) {
      constant.scope = joinScope(scopes);
      found.push_back(std::move(constant));
    }
    statement.clear();
  }
  return found;
}

std::vector<std::string> argumentValues(const std::string& argument, const std::vector<Constant>& known) {
  return valuesOf(argument, known, 0);
}

}  // namespace suite::testing
