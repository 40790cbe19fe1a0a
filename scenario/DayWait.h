#pragma once
// Waiting in the day: this thread's events pumped until a condition holds,
// bounded, never a fixed sleep.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

#include "scenario/DayConstants.h"

namespace scenario {

// Pumps events until done() or the bound; false at the bound.
inline bool EventsUntil(const std::function<bool()>& done, int limitMs) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, kEventSliceMs);
  }
  return true;
}

}  // namespace scenario
