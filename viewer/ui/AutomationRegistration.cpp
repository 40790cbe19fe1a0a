/*
 * Decides from the arguments how the program starts, and writes or removes the files that let the
 * session bus start it. The service file's path, its Name line and its start switch come from the
 * same constants that the rest of the code uses, so that the bus calls the program with a switch
 * ParseSwitches understands. Registering only changes files; a bus that is already running is told
 * of the change by ReloadSessionBus, which belongs after Register or Unregister.
 */
#include "viewer/ui/AutomationRegistration.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

#include "platform/fs/Fs.h"
#include "viewer/ui/FileAssociation.h"
#include "viewer/ui/KurvanaConstants.h"

namespace viewer::ui {
namespace {

// The switch an argument names, if it is one.
std::optional<StartMode> switchOf(const QString& arg) {
  if (arg.size() < 2 || (arg[0] != QLatin1Char('-') && arg[0] != QLatin1Char('/'))) return std::nullopt;
  // The name is put in capitals before comparing, so the switch constants must be in capitals too.
  const QString name = arg.mid(1).toUpper();
  if (name == QLatin1String(kSwitchAutomation) || name == QLatin1String(kSwitchEmbedding))
    return StartMode::Automation;
  if (name == QLatin1String(kSwitchRegServer)) return StartMode::Register;
  if (name == QLatin1String(kSwitchUnregServer)) return StartMode::Unregister;
  // An absolute path also starts with '/'. It ends up here and so stays among the arguments as a
  // file.
  return std::nullopt;
}

// Exec lines of service files take no quoting: a path with blanks or a
// '%' would be split or expanded, so such a path is refused.
bool plainExecPath(const QString& path) {
  for (QChar c : path) {
    if (c.isSpace() || c == QLatin1Char('%') || c == QLatin1Char('"') || c == QLatin1Char('\\')) return false;
  }
  return true;
}

}  // namespace

StartMode AutomationRegistration::ParseSwitches(QStringList& args) {
  StartMode mode = StartMode::Normal;
  QStringList rest;
  for (const QString& arg : args) {
    // With several switches the last one decides, and all of them are taken out of args.
    if (const auto found = switchOf(arg))
      mode = *found;
    else
      rest << arg;
  }
  args = rest;
  return mode;
}

QString AutomationRegistration::ServiceFilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/dbus-1/services/") + QLatin1String(kBusName) + QStringLiteral(".service");
}

bool AutomationRegistration::Register(const QString& programPath) {
  const QString program = QFileInfo(programPath).absoluteFilePath();
  // Checked before anything is written, so a refused path leaves no files behind.
  if (!plainExecPath(program)) return false;
  const QString path = ServiceFilePath();
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  const QByteArray text = "[D-BUS Service]\nName=" + QByteArray(kBusName) + "\nExec=" + program.toUtf8() +
                          " -" + QByteArray(kSwitchAutomation) + "\n";
  if (platform::fs::writeAtomic(path.toStdString(), std::string_view(text.constData(), text.size())) != 0)
    return false;
  return FileAssociation::WriteDesktopEntry(program);
}

QString AutomationRegistration::ReloadSessionBus() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected())
    return QStringLiteral("No session bus runs now; the next session's bus reads the service file.");
  // The call blocks until the bus answers or the time is up; a timeout also comes back as an error
  // message and is reported below.
  const QDBusMessage reply =
      bus.call(QDBusMessage::createMethodCall(
                   QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                   QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReloadConfig")),
               QDBus::Block, kBusReloadTimeoutMs);
  if (reply.type() == QDBusMessage::ErrorMessage)
    return QStringLiteral("The session bus did not read the service folders again (") + reply.errorMessage() +
           QStringLiteral("); it reads them at the next login.");
  return QStringLiteral("The session bus read the service folders again.");
}

bool AutomationRegistration::Unregister() {
  const QString path = ServiceFilePath();
  // The outcome is kept aside so that the desktop entry is removed even when the service file
  // could not be. A file that was never there counts as gone.
  const bool serviceGone = !QFileInfo::exists(path) || QFile::remove(path);
  return FileAssociation::RemoveDesktopEntry() && serviceGone;
}

}  // namespace viewer::ui
