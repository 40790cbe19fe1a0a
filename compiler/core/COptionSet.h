#pragma once
// The option set of one compile engine: the switches of the options text and
// the flags the compile steps set. Reset to these defaults for every compile.

#include <cstdint>
#include <string_view>

namespace compiler {

struct COptionSet {
  bool linkError = false;      // an error found after parsing
  bool parseError = false;     // a source line or preprocessing rule failed
  bool codeGeneration = true;  // statements commit their code
  bool debugRecords = false;
  bool crossRefWanted = false;
  std::int32_t listLevel = 0;  // 0 errors only, 1 errors and warnings
  bool listToClient = true;
  bool rewriteSource = false;
  bool errorFile = false;
  bool listing = false;
  bool bufferFile = false;
  bool crossRefReady = false;
  bool fullTable = true;
  bool debugFile = false;
  bool mixFile = false;
  bool committed = false;  // the parser's commitment flag
  bool tableBesideModule = false;
  bool defaultTable = false;

  void reset() { *this = COptionSet(); }
  // Applies the options text token by token ("/e /l"); false when a token is
  // not one of the switches, the tokens before it having taken effect.
  bool parse(std::string_view text);
  // The effect of the switch "/<letter>" (b e f l m p r s w z), from the
  // options text or the table's preprocessing list; false for another letter.
  bool applySwitch(char letter) {
    switch (letter) {
      case 'b':
        listToClient = false;
        return true;
      case 'e':
        errorFile = true;
        return true;
      case 'f':
        rewriteSource = true;
        return true;
      case 'l':
        listing = true;
        return true;
      case 'm':
        debugRecords = mixFile = true;
        return true;
      case 'p':
        bufferFile = true;
        return true;
      case 'r':
        crossRefWanted = true;
        return true;
      case 's':
        codeGeneration = fullTable = false;
        return true;
      case 'w':
        listLevel = 1;
        return true;
      case 'z':
        debugRecords = debugFile = true;
        return true;
      default:
        return false;
    }
  }
  bool anyError() const { return linkError || parseError; }
};

}  // namespace compiler
