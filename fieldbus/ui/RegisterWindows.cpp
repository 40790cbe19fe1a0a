#include "fieldbus/ui/RegisterWindows.h"

#include <memory>

#include "fieldbus/ui/BusWindowKind.h"
#include "project/model/WindowKindRegistry.h"

namespace fieldbus::ui {

void registerWindows(project::model::WindowKindRegistry& kinds, project::model::WindowHost& host) {
  // One kind object for the program's life, as the application keeps its
  // document template until it ends.
  static std::unique_ptr<BusWindowKind> kind;
  kind = std::make_unique<BusWindowKind>(host);
  BusWindowKind* k = kind.get();
  project::model::WindowKind entry;
  entry.registerTemplate = [] { return 0; };
  entry.open = [k] { k->OpenBusManagerWindow(); };
  entry.close = [k] { k->CloseBusManagerWindows(); };
  entry.isOpen = [k] { return k->isOpen(); };
  entry.isActive = [k] { return k->isActive(); };
  kinds.add(project::model::kKindFieldbus, std::move(entry));
}

}  // namespace fieldbus::ui
