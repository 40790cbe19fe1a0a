/*
 * Passes the rebuild on to CProjektKonverter together with x_generators and returns its result
 * unchanged.
 */
#include "shell/convert/RParamWindowRebuild.h"

#include "shell/convert/CProjektKonverter.h"

namespace shell::convert {

int RParamWindowRebuild::UpdateRParamWindows(shell::model::CProjKonfig& konfig) {
  return CProjektKonverter::UpdateRParamWindows(konfig, x_generators);
}

}  // namespace shell::convert
