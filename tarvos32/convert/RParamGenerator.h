#pragma once
// The R-parameter window generator as the upgrade sees it: read the layout
// template of the controller folder, build one axis's windows from its loaded
// definition table and write that axis's window file. The mask engine's
// generator stands behind it in the programs; tests record the calls.

#include <memory>

class CParamDefTabelle;

namespace project::model {
class CProjKonfig;
}

namespace tarvos32::convert {

class RParamGenerator {
 public:
  virtual ~RParamGenerator() = default;
  // 0, or non-zero when a layout or template cannot be read.
  virtual int ReadFullTemplate(const char* file, const char* windowSection, const char* listSection) = 0;
  // axis 0 to the axis count; 0 or non-zero.
  virtual int BuildAxisWindows(int axis, const CParamDefTabelle& table) = 0;
  // 0, or non-zero when the file could not be written (the old one stays whole).
  virtual int WriteAxisFile(int axis) = 0;
};

// Makes a generator for the current controller of a configuration.
class RParamGeneratorFactory {
 public:
  virtual ~RParamGeneratorFactory() = default;
  virtual std::unique_ptr<RParamGenerator> Create(const project::model::CProjKonfig& konfig) = 0;
};

}  // namespace tarvos32::convert
