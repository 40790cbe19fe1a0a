#pragma once
// The widget application of a benchmark that draws windows, on the offscreen
// platform; made once, on first use.

#include <QApplication>

#include <cstdlib>
#include <string>

namespace bench::support {

inline void ensureOffscreenApp(const char* programName) {
  if (QCoreApplication::instance()) return;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static std::string name = programName;
  static char* argv[] = {name.data(), nullptr};
  static int argc = 1;
  new QApplication(argc, argv);
}

}  // namespace bench::support
