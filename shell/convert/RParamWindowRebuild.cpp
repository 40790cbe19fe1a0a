#include "shell/convert/RParamWindowRebuild.h"

#include "shell/convert/CProjektKonverter.h"

namespace convert {

int RParamWindowRebuild::UpdateRParamWindows(shell::model::CProjKonfig& konfig) {
  return CProjektKonverter::UpdateRParamWindows(konfig, x_generators);
}

}  // namespace convert
