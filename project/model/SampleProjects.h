#pragma once
// The sample projects of the program folder. Where the program folder cannot
// be written (an installed suite, or run by another user), the user works on
// a copy of them in the user's data folder, made once, so that window
// placements and edits are kept. No widgets.

#include <string>

namespace project::model {

// The folder of the samples below the program folder.
inline constexpr const char* kSampleFolder = "Beispiele";

// `projectFile` itself, unless it lies in the program folder's sample folder
// and the program folder cannot be written: then the same file in the user's
// copy of the samples (<user data folder>/Zandrel/Suite/Beispiele), which is
// made from the program folder's samples when it does not exist yet. When the
// copy cannot be made, `projectFile` itself.
std::string UserSampleProject(const std::string& programDir, const std::string& projectFile);

}  // namespace project::model
