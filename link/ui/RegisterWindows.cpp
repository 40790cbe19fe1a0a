#include "link/ui/RegisterWindows.h"

#include <memory>

#include "link/ui/DataFetchWindow.h"
#include "link/ui/LinkWindows.h"
#include "project/model/WindowHost.h"
#include "project/model/WindowKindRegistry.h"

namespace ctrllink::ui {

// The link has no window kind of the controller level; its windows and the
// data-fetch dialog stand beside the frame.
void registerWindows(project::model::WindowKindRegistry& /*kinds*/, project::model::WindowHost& host) {
  auto* link = host.Receiver();
  if (!link) return;
  host.AddFrameCompanion(std::make_unique<LinkWindows>(*link));
  host.AddFrameCompanion(std::make_unique<DataFetchWindow>(*link));
}

}  // namespace ctrllink::ui
