#include "masks/ui/RegisterWindows.h"

#include <memory>

#include "masks/ui/MDatenWindows.h"
#include "shell/model/WindowKindRegistry.h"

namespace masks::ui {

void registerWindows(shell::model::WindowKindRegistry& registry, shell::model::WindowHost& host) {
  static std::unique_ptr<MDatenWindows> machineData;
  machineData = std::make_unique<MDatenWindows>(host, registry);
  MDatenWindows* md = machineData.get();
  registry.add(
      shell::model::kKindMachineData,
      {[md] { return md->RegisterMDatenTemplate(); }, [md] { md->OpenMDatenWindows(); },
       [md] { md->CloseMDatenWindows(); }, [md] { return md->IsOpen(); }, [md] { return md->IsActive(); }});
}

}  // namespace masks::ui
