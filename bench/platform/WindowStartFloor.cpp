// The floor of the window starts (WindowStartBench.cpp): a bare toolkit
// program that shows an empty main window and ends after its first paint,
// measured the same way as the suite's programs.

#include <QApplication>
#include <QMainWindow>

#include <cstdio>
#include <cstdlib>

#include "platform/ui/FirstPaintWatch.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  platform::ui::FirstPaintWatch watch([] {
    std::fflush(nullptr);
    std::_Exit(0);
  });
  QMainWindow window;
  window.resize(800, 600);
  window.show();
  return QApplication::exec();
}
