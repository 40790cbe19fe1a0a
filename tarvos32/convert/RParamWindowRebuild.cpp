#include "tarvos32/convert/RParamWindowRebuild.h"

#include "tarvos32/convert/CProjektKonverter.h"

namespace shell::convert {

int RParamWindowRebuild::UpdateRParamWindows(shell::model::CProjKonfig& konfig) {
  return CProjektKonverter::UpdateRParamWindows(konfig, x_generators);
}

}  // namespace shell::convert
