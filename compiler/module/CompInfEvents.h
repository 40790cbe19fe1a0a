#pragma once
// The event side of a CompInf object: its two connection points and the
// event kind that picks one of them. The compile engine holds it while it
// fires; the object detaches the engine from it when it goes away.

#include "compiler/core/CCompileEngine.h"
#include "compiler/interface/OstrelInterfaces.h"

#include <atomic>

namespace ostrel {

class CompInfEvents final : public compiler::CompileEvents {
 public:
  enum Kind { kEarlyBound = 0, kDispatch = 1 };

  platform::com::ConnectionPoint& point(Kind kind) { return kind == kEarlyBound ? early_ : dispatch_; }
  void setKind(Kind kind) { kind_ = kind; }
  Kind kind() const { return kind_; }

  void NeuenTextEinfuegen(const std::string& text) override;
  void NeuenTextNurAusgeben(const std::string& text) override;
  void SetCompilerResult(const std::string& text, long result) override;

 private:
  void fire(std::int32_t id, const std::vector<platform::com::Variant>& args);

  platform::com::ConnectionPoint early_{kIidCompInfEvents}, dispatch_{kIidCompInfEvents2};
  std::atomic<Kind> kind_{kEarlyBound};
};

}  // namespace ostrel
