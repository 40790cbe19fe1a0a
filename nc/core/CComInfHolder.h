#pragma once
// The NC side's hold on the compiler object: thin wrappers over ICompInf
// that throw CComException when a call fails.

#include "compiler/interface/OstrelInterfaces.h"
#include "nc/core/CComException.h"

#include <string>

namespace nc {

class CComInfHolder {
 public:
  bool exists() const { return static_cast<bool>(compInf_); }
  ostrel::ICompInf* get() const { return compInf_.get(); }
  // Creates the object of class CompInf; false when it cannot be made.
  bool create();
  void reset() { compInf_.reset(); }

  // Texts are Windows-1252.
  void Init();
  void PutAppPath(const std::string& path);
  void AddModule(const std::string& module);
  void PutOptions(const std::string& options);
  void NcCompile();
  // 1 while a compile runs; never throws.
  std::int32_t GetStatus();
  void StopCompile();
  void PutLanguage(std::int32_t language);

 private:
  void check(platform::com::HRESULT hr) const;

  platform::com::ComPtr<ostrel::ICompInf> compInf_;
};

}  // namespace nc
