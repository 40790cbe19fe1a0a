// kvxtty: the diagnostic terminal. Interactive without arguments; started
// with a script on its command line it runs the script against the
// controller's firmware monitor, answers its caller and ends.
#include <QApplication>

#include <string>
#include <vector>

#include "kvxtty/ui/CKvxttyApp.h"

int main(int argc, char* argv[]) {
  QApplication qt(argc, argv);
  // Each option is one argument exactly as the caller gave it.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  kvxtty::ui::CKvxttyApp app(arguments);
  return app.run();
}
