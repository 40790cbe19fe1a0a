/*
 * Passes the rebuild on to CProjektKonverter with the generator factory given at construction and
 * returns its result unchanged.
 */
#include "tarvos32/convert/RParamWindowRebuild.h"

#include "tarvos32/convert/CProjektKonverter.h"

namespace tarvos32::convert {

int RParamWindowRebuild::UpdateRParamWindows(project::model::CProjKonfig& konfig) {
  return CProjektKonverter::UpdateRParamWindows(konfig, x_generators);
}

}  // namespace tarvos32::convert
