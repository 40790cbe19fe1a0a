#pragma once
// A QApplication for widget tests on the offscreen platform.

#include <QApplication>

namespace platform::ui::test {

inline QApplication& app() {
  static int argc = 1;
  static char name[] = "ui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = new QApplication(argc, argv);
  return *instance;
}

// A base that a fixture names before its widget members, so that the
// application exists before they are made.
struct AppFirst {
  AppFirst() { app(); }
};

}  // namespace platform::ui::test
