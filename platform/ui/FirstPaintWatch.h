#pragma once
// The start benchmarks time a program from its process start to the first
// paint of its main window. With SUITE_EXIT_AFTER_FIRST_PAINT set in the
// environment the program ends right after that paint (exit code 0, no
// shut-down, nothing saved), so that its time to exit is its time to the
// first window. Without the variable nothing is watched.

#include <QObject>

#include <functional>

namespace platform::ui {

inline constexpr const char* kExitAfterFirstPaintVariable = "SUITE_EXIT_AFTER_FIRST_PAINT";

// Watches every event of the application; calls `painted` once, from the
// event loop, after the first paint of a widget of a main window (a dialog or
// a box shown before does not count) has been delivered.
class FirstPaintWatch : public QObject {
  Q_OBJECT
 public:
  explicit FirstPaintWatch(std::function<void()> painted, QObject* parent = nullptr);
  ~FirstPaintWatch() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> painted_;
  bool seen_ = false;
};

// With the variable set: a watch, owned by `owner`, that ends the process.
void exitAfterFirstPaintWhenAsked(QObject* owner);

}  // namespace platform::ui
