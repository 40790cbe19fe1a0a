/*
 * Filters the application's events until a main window paints, then calls back once through the
 * event loop. The exit helper uses this to end the process at that point.
 */
#include "platform/ui/FirstPaintWatch.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace platform::ui {

FirstPaintWatch::FirstPaintWatch(std::function<void()> painted, QObject* parent)
    : QObject(parent), painted_(std::move(painted)) {
  qApp->installEventFilter(this);
}

FirstPaintWatch::~FirstPaintWatch() {
  // The application object may be gone before the watch, and then there is no filter to remove.
  if (qApp) qApp->removeEventFilter(this);
}

bool FirstPaintWatch::eventFilter(QObject* watched, QEvent* event) {
  if (seen_ || event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
  // window() leads from the painted widget to its top-level window, so a child's paint counts too.
  if (!qobject_cast<QMainWindow*>(static_cast<QWidget*>(watched)->window())) return false;
  seen_ = true;
  qApp->removeEventFilter(this);
  // The rest of the window paints in the same pass; the timer runs after it.
  QTimer::singleShot(0, this, [this] { painted_(); });
  // The filter runs before delivery, so false is needed for the paint to reach its widget.
  return false;
}

void exitAfterFirstPaintWhenAsked(QObject* owner) {
  if (qEnvironmentVariableIsEmpty(kExitAfterFirstPaintVariable)) return;
  new FirstPaintWatch(
      [] {
        // _Exit runs no destructors or exit handlers and need not flush streams, so buffered
        // output is written first.
        std::fflush(nullptr);
        std::_Exit(0);
      },
      owner);
}

}  // namespace platform::ui
