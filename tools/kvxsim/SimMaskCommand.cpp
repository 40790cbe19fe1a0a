/*
 * Checks a process-mask telegram unless the state is lenient, and appends its line to the state.
 */
#include "tools/kvxsim/SimMaskCommand.h"

namespace tools::kvxsim {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The length is tested first so that both digits exist; "pm07" is an empty line.
bool wellFormed(std::string_view text) {
  return text.size() >= 4 && isDigit(text[2]) && isDigit(text[3]) && text.size() - 4 <= kMaskLineChars;
}

}  // namespace

bool answerMaskTelegram(SimState& state, std::string_view text, SimAnswer& answer) {
  if (text.substr(0, 2) != "pm") return false;
  if (!state.lenient && !wellFormed(text)) {
    answer = {false, kMalformedReason, false, {}};
    return true;
  }
  // The line number stays: "pm07AB" is kept as "07AB".
  state.processMask.emplace_back(text.substr(2));
  answer = {};
  return true;
}

}  // namespace tools::kvxsim
