// brixel: converts one controller of a project to a newer firmware version.
#include <QApplication>
#include <string>
#include <vector>

#include "brixel/app/CBrixelApp.h"

int main(int argc, char* argv[]) {
  QApplication qt(argc, argv);
  QCoreApplication::setApplicationVersion(SUITE_VERSION);
  brixel::CBrixelApp app(std::vector<std::string>(argv + 1, argv + argc));
  return app.run();
}
