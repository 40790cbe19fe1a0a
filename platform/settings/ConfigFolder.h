#pragma once
// The user's configuration folder, where the settings files lie (the
// registry of the Windows original). Tests point it at a temporary folder.

#include <QString>

namespace platform::settings {

// $XDG_CONFIG_HOME or ~/.config, unless setConfigFolder chose another.
QString configFolder();
void setConfigFolder(const QString& folder);  // empty restores the default

}  // namespace platform::settings
