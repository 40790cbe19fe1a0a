#include "platform/settings/ConfigFolder.h"

#include "platform/progdir/UserIni.h"

namespace platform::settings {

// One configuration folder for the settings files and the user's INI copies.
QString configFolder() { return QString::fromStdString(platform::userConfigFolder()); }

void setConfigFolder(const QString& folder) { platform::setUserConfigFolder(folder.toStdString()); }

}  // namespace platform::settings
