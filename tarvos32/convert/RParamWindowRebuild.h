#pragma once
// The rebuilding of a controller's R-parameter windows that adding a
// controller of an older firmware generation asks for, done by the upgrade's
// own rebuild with the program's generator.

#include "tarvos32/convert/RParamGenerator.h"
#include "project/model/ControllerSetup.h"

namespace tarvos32::convert {

class RParamWindowRebuild : public project::model::RParamWindowBuilder {
 public:
  // generators: null means no generator in this program (every rebuild fails).
  explicit RParamWindowRebuild(RParamGeneratorFactory* generators) : x_generators(generators) {}
  int UpdateRParamWindows(project::model::CProjKonfig& konfig) override;

 private:
  RParamGeneratorFactory* x_generators;
};

}  // namespace tarvos32::convert
