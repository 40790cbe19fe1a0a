// tarvini: initialises one controller of a project at its start-up.
#include <QApplication>
#include <clocale>
#include <string>
#include <vector>

#include "tarvini/app/CInitApp.h"

int main(int argc, char* argv[]) {
  QApplication qt(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QCoreApplication::setApplicationVersion(SUITE_VERSION);
  tarvini::CInitApp app(std::vector<std::string>(argv + 1, argv + argc));
  return app.run();
}
