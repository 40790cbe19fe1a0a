// tarvos32: the project and controller program of the suite.
#include <QApplication>

#include <string>
#include <vector>

#include "link/ui/RegisterWindows.h"
#include "masks/ui/CParaListeDialog.h"
#include "masks/ui/RegisterWindows.h"
#include "curves/ui/RegisterWindows.h"
#include "fieldbus/ui/RegisterWindows.h"
#include "nc/ui/RegisterWindows.h"
#include "shell/ui/CMainApp.h"

int main(int argc, char* argv[]) {
  QApplication qt(argc, argv);
  // The about box shows the version of the build.
  QCoreApplication::setApplicationVersion(SUITE_VERSION);
  std::vector<std::string> args(argv + 1, argv + argc);
  shell::ui::CMainApp app(std::move(args));
  // Each area's ui part adds its window kinds of the controller level here,
  // e.g. masks::ui::registerWindows(app.windowKinds(), app); the shell itself
  // includes none of them.
  ctrllink::ui::registerWindows(app.windowKinds(), app);
  masks::ui::registerWindows(app.windowKinds(), app);
  curves::ui::registerWindows(app.windowKinds(), app);
  curves::ui::registerRecordingWindow(app.windowKinds(), app, [](masks::diag::ParaListeModel& model) {
    return masks::ui::CParaListeDialog(model).run();
  });
  fieldbus::ui::registerWindows(app.windowKinds(), app);
  nc::ui::registerWindows(app.windowKinds(), app);
  return app.run();
}
