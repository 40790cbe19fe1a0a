#pragma once
// Reads a resource script (platform/res/FORMAT.md). All parser state lives in
// one object; parse() stops at the first error.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/res/tool/ResourceScript.h"

namespace platform::res {

class ScriptParser {
 public:
  // Parses UTF-8 source into `script` (texts converted to Windows-1252).
  // False on error, with error() and errorLine() set.
  bool parse(std::string_view source, ResourceScript& script);

  const std::string& error() const { return error_; }
  int errorLine() const { return errorLine_; }

 private:
  struct Token {
    bool quoted = false;
    std::string text;  // quoted: unescaped, still UTF-8
  };
  enum class Block { None, StringTable, Menu, Dialog };

  bool parseLine(std::string_view line);
  bool tokenize(std::string_view line);
  bool readQuoted(std::string_view line, std::size_t& pos, std::string& out);
  bool topLevel();
  bool stringTableLine();
  bool menuLine();
  bool dialogLine();
  bool finish();

  bool expectCount(std::size_t count);
  bool word(std::size_t index, std::string& out);
  bool text(std::size_t index, std::string& out);
  bool id(std::size_t index, std::uint32_t& out);
  bool coordinate(std::size_t index, std::int16_t& out);
  bool fail(std::string message);

  bool newId(std::unordered_set<std::uint32_t>& seen, std::uint32_t value, const char* what);

  ResourceScript* script_ = nullptr;
  std::unordered_set<std::uint32_t> stringIds_, menuIds_, dialogIds_;
  std::vector<Token> tokens_;
  Block block_ = Block::None;
  int blockLine_ = 0;
  int menuDepth_ = 0;
  int line_ = 0;
  std::string error_;
  int errorLine_ = 0;
};

}  // namespace platform::res
