/*
 * Runs a program from InitInstance through the event loop to ExitInstance, with every way out
 * passing through shutdown().
 */
#include "platform/ui/Application.h"

#include <QApplication>
#include <QSessionManager>

#include "platform/ui/FirstPaintWatch.h"

namespace platform::ui {

Application::Application() = default;
Application::~Application() = default;

int Application::run() {
  // The desktop session ending and the last window closing both end here.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { shutdown(); });
  connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { shutdown(); });
  exitAfterFirstPaintWhenAsked(this);
  if (!InitInstance()) {
    // A failed start must not look like success, so an exit code of 0 becomes 1.
    int code = shutdown();
    return code != 0 ? code : 1;
  }
  QApplication::exec();
  return shutdown();
}

int Application::shutdown() {
  if (shutDown_) return exitCode_;
  // Set before ExitInstance, so that a shutdown() called from within it returns at once instead of
  // starting a second one.
  shutDown_ = true;
  exitCode_ = ExitInstance();
  return exitCode_;
}

}  // namespace platform::ui
