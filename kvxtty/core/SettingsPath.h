#pragma once
// Where the terminal's settings file lives.

#include <string>

namespace kvxtty {

// The settings file "kvxtty.ini" that [ComSettings], [Settings], [Font] and
// the loader section "[sendbin]" are read from and written to.
std::string settingsFilePath();

}  // namespace kvxtty
