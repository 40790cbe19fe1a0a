#pragma once
// One QCoreApplication for the whole test program; message targets need
// Qt's event loop.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace msgtest {

inline void ensureCoreApp() {
  static int argc = 1;
  static char name[] = "platform_msg_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  (void)app;
}

// Handles events of this thread until done() or the time is up.
inline bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 2000) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (!done()) {
    if (elapsed.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
  }
  return true;
}

}  // namespace msgtest
