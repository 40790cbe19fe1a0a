#include "masks/ui/RegisterWindows.h"

#include <memory>

#include "masks/ui/DiagWindows.h"
#include "masks/ui/MDatenWindows.h"
#include "masks/ui/RParamWindows.h"
#include "shell/model/WindowKindRegistry.h"

namespace masks::ui {

void registerWindows(shell::model::WindowKindRegistry& registry, shell::model::WindowHost& host) {
  auto windows = std::make_shared<DiagWindows>(host);
  shell::model::WindowKind kind;
  kind.registerTemplate = [] { return 0; };
  kind.open = [windows] { windows->Open(); };
  kind.close = [windows] { windows->CloseAll(true); };
  kind.isOpen = [windows] { return windows->IsOpen(); };
  kind.isActive = [windows] { return windows->IsActive(); };
  registry.add(shell::model::kKindDiagnostics, std::move(kind));
  static std::unique_ptr<MDatenWindows> machineData;
  machineData = std::make_unique<MDatenWindows>(host, registry);
  MDatenWindows* md = machineData.get();
  registry.add(
      shell::model::kKindMachineData,
      {[md] { return md->RegisterMDatenTemplate(); }, [md] { md->OpenMDatenWindows(); },
       [md] { md->CloseMDatenWindows(); }, [md] { return md->IsOpen(); }, [md] { return md->IsActive(); }});
  static std::unique_ptr<RParamWindows> rParams;
  rParams = std::make_unique<RParamWindows>(host, registry);
  RParamWindows* rp = rParams.get();
  registry.add(
      shell::model::kKindRParam,
      {[rp] { return rp->RegisterRParamTemplate(); }, [rp] { rp->OpenRParamWindows(); },
       [rp] { rp->CloseRParamWindows(); }, [rp] { return rp->IsOpen(); }, [rp] { return rp->IsActive(); }});
}

}  // namespace masks::ui
