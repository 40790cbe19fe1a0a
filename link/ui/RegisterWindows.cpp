#include "link/ui/RegisterWindows.h"

#include <memory>

#include "link/ui/LinkWindows.h"
#include "shell/model/WindowHost.h"
#include "shell/model/WindowKindRegistry.h"

namespace ctrllink::ui {

// The link has no window kind of the controller level; its windows stand
// beside the frame.
void registerWindows(shell::model::WindowKindRegistry& /*kinds*/, shell::model::WindowHost& host) {
  if (auto* link = host.Receiver()) host.AddFrameCompanion(std::make_unique<LinkWindows>(*link));
}

}  // namespace ctrllink::ui
