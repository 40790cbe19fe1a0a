#pragma once
// The application object of a program: start-up, the event loop and a
// shut-down that runs exactly once, whether the start failed, the last window
// closed or the desktop session ends.

#include <QObject>

namespace platform::ui {

class Application : public QObject {
  Q_OBJECT
 public:
  Application();
  ~Application() override;

  // False ends the program (after the shut-down).
  virtual bool InitInstance() = 0;
  // Called once; returns the exit code.
  virtual int ExitInstance() = 0;

  // Start-up, event loop, shut-down; needs a QApplication. Returns the exit code.
  int run();
  // Runs the shut-down unless it ran already; returns its exit code.
  int shutdown();
  bool hasShutDown() const { return shutDown_; }

 private:
  bool shutDown_ = false;
  int exitCode_ = 0;
};

}  // namespace platform::ui
