#pragma once
// The process mask a host sends while the controller is in its
// initialisation mode: one telegram per line of the mask, "pm", the line
// number as two decimal digits and at most 40 characters of text. The
// controller keeps the lines in the order they came.

#include <string_view>

#include "tools/kvxsim/SimCommands.h"

namespace tools::kvxsim {

inline constexpr std::size_t kMaskLineChars = 40;

// True when `text` is a process-mask telegram; `answer` is then set.
bool answerMaskTelegram(SimState& state, std::string_view text, SimAnswer& answer);

}  // namespace tools::kvxsim
