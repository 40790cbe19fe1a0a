/*
 * Turns the options text into flags: it splits the text at blanks, checks the form of each token,
 * then sets the flag itself for d and o or passes the letter to applySwitch.
 */
#include "compiler/core/COptionSet.h"

#include "compiler/core/PathHelpers.h"

namespace compiler {
namespace {

constexpr std::string_view kDefaultTableToken = "/defpro";
constexpr std::size_t kSwitchChars = 2;     // "/e"
constexpr std::size_t kListLevelChars = 3;  // "/w" and one character more

}  // namespace

bool COptionSet::parse(std::string_view text) {
  for (const std::string& token : path::splitAtBlanks(text)) {
    if (token.size() < kSwitchChars || token[0] != '/') return false;
    const char letter = token[1];
    if (letter == 'd') {
      if (token != kDefaultTableToken) return false;
      defaultTable = true;
      continue;
    }
    if (letter == 'w') {
      if (token.size() != kListLevelChars) return false;
      applySwitch(letter);
      continue;
    }
    // The remaining switches are a slash and one letter, so "/ee" is refused.
    if (token.size() != kSwitchChars) return false;
    if (letter == 'o') {
      tableBesideModule = true;
      continue;
    }
    if (!applySwitch(letter)) return false;
  }
  return true;
}

}  // namespace compiler
