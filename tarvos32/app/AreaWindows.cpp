#include "tarvos32/app/AreaWindows.h"

#include "curves/ui/RegisterWindows.h"
#include "fieldbus/ui/RegisterWindows.h"
#include "link/ui/RegisterWindows.h"
#include "masks/ui/CParaListeDialog.h"
#include "masks/ui/RegisterWindows.h"
#include "nc/ui/RegisterWindows.h"
#include "tarvos32/ui/CMainApp.h"

namespace tarvos32::app {

void registerAreaWindows(tarvos32::ui::CMainApp& app) {
  // Each area's ui part adds its window kinds of the controller level here;
  // the shell itself includes none of them.
  ctrllink::ui::registerWindows(app.windowKinds(), app);
  masks::ui::registerWindows(app.windowKinds(), app);
  curves::ui::registerWindows(app.windowKinds(), app);
  curves::ui::registerRecordingWindow(app.windowKinds(), app, [](masks::diag::ParaListeModel& model) {
    return masks::ui::CParaListeDialog(model).run();
  });
  fieldbus::ui::registerWindows(app.windowKinds(), app);
  nc::ui::registerWindows(app.windowKinds(), app);
}

}  // namespace tarvos32::app
