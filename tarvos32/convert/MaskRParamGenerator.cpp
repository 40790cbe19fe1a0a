/*
 * Puts the mask engine's window generator behind the RParamGenerator interface: the factory builds
 * an adapter for one configuration, and the adapter passes each call on and hands its result code
 * back unchanged.
 */
#include "tarvos32/convert/MaskRParamGenerator.h"

#include "masks/core/CRParamFensterGenerator.h"
#include "masks/core/RParamProjectInput.h"

namespace tarvos32::convert {
namespace {

class MaskRParamGenerator : public RParamGenerator {
 public:
  // The generator's input is derived from konfig here, so the wanted controller must already be
  // selected when Create runs.
  explicit MaskRParamGenerator(const project::model::CProjKonfig& konfig)
      : x_generator(masks::RParamInputFromProject(konfig)) {}
  int ReadFullTemplate(const char* file, const char* windowSection, const char* listSection) override {
    return x_generator.ReadFullTemplate(file, windowSection, listSection);
  }
  int BuildAxisWindows(int axis, const CParamDefTabelle& table) override {
    return x_generator.BuildAxisWindows(axis, table);
  }
  int WriteAxisFile(int axis) override { return x_generator.WriteAxisFile(axis); }

 private:
  masks::CRParamFensterGenerator x_generator;
};

}  // namespace

std::unique_ptr<RParamGenerator> MaskRParamGeneratorFactory::Create(
    const project::model::CProjKonfig& konfig) {
  return std::make_unique<MaskRParamGenerator>(konfig);
}

}  // namespace tarvos32::convert
