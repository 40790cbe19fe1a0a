#pragma once
// The user's own files. What a user changes never lives in the program
// folder, which a build or an install lays out anew: every program INI
// (TARVOS.ini, kvxtty.ini, ...) is read and written as the user's copy in the
// configuration folder. The first use copies the program folder's file
// there; keys that a newer program folder adds are merged in later without
// touching the user's values. No Qt.

#include <string>

namespace platform {

// $XDG_CONFIG_HOME or ~/.config (the settings files lie there too), unless a
// test chose another folder; no trailing '/'.
std::string userConfigFolder();
void setUserConfigFolder(const std::string& folder);  // empty restores the default
// $XDG_DATA_HOME or ~/.local/share, unless a test chose another folder.
std::string userDataFolder();
void setUserDataFolder(const std::string& folder);  // empty restores the default

// The folder of the suite's own files below userConfigFolder() and
// userDataFolder().
inline constexpr const char* kUserSuiteFolder = "Zandrel/Suite";

// The user's copy of program INI `fileName` (a plain file name such as
// "TARVOS.ini"): <userConfigFolder>/Zandrel/Suite/<fileName>.
//  - Missing: the program folder's file is copied there (never over a copy
//    another program made meanwhile).
//  - Present: keys of the program folder's file that were not in the version
//    last merged (kept beside the copy as .program/<fileName>) and are not in
//    the user's copy are added; a key the user removed stays removed.
// When the configuration folder cannot be written, the program folder's file
// is returned, so that reads still work and a write fails (and is reported)
// instead of going nowhere. A name that is not plain gives the program
// folder's path unchanged.
std::string userIniPath(const std::string& fileName);

}  // namespace platform
