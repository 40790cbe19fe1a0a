#pragma once
// The controller's answers to the data telegrams: parameters and I/O
// flags, curves, recordings, named blocks, NC programs, R-parameter and
// machine-data values and definitions, and the initialisation.

#include <string_view>

#include "tools/kvxsim/SimCommands.h"

namespace tools::kvxsim {

// True when `text` is one of these telegrams; `answer` then holds the reply.
bool answerDataTelegram(SimState& state, std::string_view text, SimAnswer& answer);
bool answerNcTelegram(SimState& state, std::string_view text, SimAnswer& answer);
bool answerRmTelegram(SimState& state, std::string_view text, SimAnswer& answer);

}  // namespace tools::kvxsim
