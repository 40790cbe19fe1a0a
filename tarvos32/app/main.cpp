// tarvos32: the project and controller program of the suite.
#include <QApplication>

#include <string>
#include <vector>

#include "tarvos32/app/AreaWindows.h"
#include "tarvos32/ui/CMainApp.h"

int main(int argc, char* argv[]) {
  QApplication qt(argc, argv);
  // The about box shows the version of the build.
  QCoreApplication::setApplicationVersion(SUITE_VERSION);
  std::vector<std::string> args(argv + 1, argv + argc);
  tarvos32::ui::CMainApp app(std::move(args));
  tarvos32::app::registerAreaWindows(app);
  return app.run();
}
