#include "platform/settings/ConfigFolder.h"

#include <QStandardPaths>

#include <mutex>

namespace platform::settings {
namespace {

std::mutex g_mutex;
QString g_override;

}  // namespace

QString configFolder() {
  {
    std::lock_guard lock(g_mutex);
    if (!g_override.isEmpty()) return g_override;
  }
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

void setConfigFolder(const QString& folder) {
  std::lock_guard lock(g_mutex);
  g_override = folder;
}

}  // namespace platform::settings
