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

// The recording's next status step ('1' to '2', '2' to '3'); false when
// no recording waits or runs.
bool advanceRecording(SimState& state);

// The NC program slots as the identification reports them: per program held,
// "@n<c>" with its header date (c = '0' + slot) and "@z<slot>" with its
// archive and source digits.
std::string ncStampItems(const SimState& state);
// Program type characters of the NC telegrams by slot: 0 'X', 1 '0', 2 '1';
// 0 for a slot the controller has not.
char ncTypeOfSlot(int slot);

}  // namespace tools::kvxsim
