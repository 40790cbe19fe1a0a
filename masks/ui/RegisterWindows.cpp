/*
 * Adds three window kinds to the registry as sets of callbacks that share one object per kind
 * through a shared pointer, so the object outlives this function and ends with the last callback
 * that holds it.
 */
#include "masks/ui/RegisterWindows.h"

#include <memory>

#include "masks/ui/DiagWindows.h"
#include "masks/ui/MDatenWindows.h"
#include "masks/ui/RParamWindows.h"
#include "project/model/WindowKindRegistry.h"

namespace masks::ui {

void registerWindows(project::model::WindowKindRegistry& registry, project::model::WindowHost& host) {
  auto windows = std::make_shared<DiagWindows>(host);
  project::model::WindowKind kind;
  // This kind has no template step, so it reports 0 at once where the other two pass on the result
  // of their register method.
  kind.registerTemplate = [] { return 0; };
  kind.open = [windows] { windows->Open(); };
  kind.close = [windows] { windows->CloseAll(true); };
  kind.isOpen = [windows] { return windows->IsOpen(); };
  kind.isActive = [windows] { return windows->IsActive(); };
  registry.add(project::model::kKindDiagnostics, std::move(kind));
  // Each kind is owned by its functions in the registry, so it goes with the
  // application, before the toolkit ends.
  auto md = std::make_shared<MDatenWindows>(host, registry);
  // The braces fill the kind by position: keep the order register, open, close, isOpen, isActive.
  registry.add(
      project::model::kKindMachineData,
      {[md] { return md->RegisterMDatenTemplate(); }, [md] { md->OpenMDatenWindows(); },
       [md] { md->CloseMDatenWindows(); }, [md] { return md->IsOpen(); }, [md] { return md->IsActive(); }});
  auto rp = std::make_shared<RParamWindows>(host, registry);
  registry.add(
      project::model::kKindRParam,
      {[rp] { return rp->RegisterRParamTemplate(); }, [rp] { rp->OpenRParamWindows(); },
       [rp] { rp->CloseRParamWindows(); }, [rp] { return rp->IsOpen(); }, [rp] { return rp->IsActive(); }});
}

}  // namespace masks::ui
