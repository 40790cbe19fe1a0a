#pragma once
// The mask engine's R-parameter window generator behind the upgrade's
// generator interface.

#include "tarvos32/convert/RParamGenerator.h"

namespace tarvos32::convert {

class MaskRParamGeneratorFactory : public RParamGeneratorFactory {
 public:
  std::unique_ptr<RParamGenerator> Create(const project::model::CProjKonfig& konfig) override;
};

}  // namespace tarvos32::convert
