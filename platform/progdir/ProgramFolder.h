#pragma once
// The program folder: where the running executable lies. Programs find their
// data, interface libraries and language libraries there. Tests point it at a
// prepared folder. No Qt.

#include <string>

namespace platform {

// The folder of the running executable, without a trailing '/', unless a
// test set another one.
std::string programFolder();
// Overrides the program folder for this process (tests); empty restores it.
void setProgramFolder(const std::string& folder);

}  // namespace platform
