/*
 * Loads the settings once, at construction, for entries 0 to the axis count; HasNcProgram tells
 * which are sent.
 */
#include "tarvini/core/CInitArchiv.h"

#include "tarvini/core/CInitProjekt.h"
#include "tarvini/core/TarviniConstants.h"

namespace tarvini {

CInitArchiv::CInitArchiv(const CInitProjekt& projekt) {
  x_settings.Load(projekt.GetControllerDir(), projekt.GetAchsanzahl() + 1,
                  [&projekt](int axis) { return projekt.HasNcProgram(axis) == AxisResult::kSend; });
}

}  // namespace tarvini
