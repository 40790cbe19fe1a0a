#include "kvxtty/core/SettingsPath.h"

#include "kvxtty/core/KvxTtyConstants.h"
#include "platform/progdir/ProgramFolder.h"

namespace kvxtty {

// For now the program folder's file; this moves to the user's copy in the
// configuration folder (seeded from the program folder's) once the platform
// offers the function the main INI is found with.
std::string settingsFilePath() { return platform::programFolder() + "/" + kSettingsFileName; }

}  // namespace kvxtty
