#pragma once
// Registering the viewer as automation server of the user: a D-Bus service
// file in the user's data folder lets the session bus start the program
// (with "-AUTOMATION") when a client calls its name, and the desktop entry
// names the program. Unregistering removes both.

#include <QString>
#include <QStringList>

namespace viewer::ui {

enum class StartMode { Normal, Automation, Register, Unregister };

class AutomationRegistration {
 public:
  // The switch among the arguments ('-' or '/', any letter case); the
  // arguments that are no switch stay in args.
  static StartMode ParseSwitches(QStringList& args);
  static QString ServiceFilePath();
  static bool Register(const QString& programPath);
  static bool Unregister();
  // A session bus that runs now reads its service folders again, so that
  // it starts the program for clients (or no longer) without a new login.
  // What happened, in words for the one who registers.
  static QString ReloadSessionBus();
};

}  // namespace viewer::ui
