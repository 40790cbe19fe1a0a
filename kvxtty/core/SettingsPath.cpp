#include "kvxtty/core/SettingsPath.h"

#include "kvxtty/core/KvxTtyConstants.h"
#include "platform/progdir/UserIni.h"

namespace kvxtty {

// The user's copy in the configuration folder, seeded from the program
// folder's, so that a rebuild or an install never takes the user's port
// settings.
std::string settingsFilePath() { return platform::userIniPath(kSettingsFileName); }

}  // namespace kvxtty
