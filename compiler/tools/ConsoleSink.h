#pragma once
// The events of a compile on the console: inserted text to stdout, progress
// to stderr when that is a terminal, and the result for the waiting main.

#include "compiler/interface/OstrelInterfaces.h"

#include <condition_variable>
#include <mutex>

namespace ostrel::tool {

class ConsoleSink final : public ICompInfEvents {
 public:
  explicit ConsoleSink(bool showProgress) : showProgress_(showProgress) {}

  HRESULT QueryInterface(const Guid& iid, void** out) override;
  std::uint32_t AddRef() override { return count_.add(); }
  std::uint32_t Release() override;
  HRESULT Invoke(platform::com::DispId id, const Guid& iid, std::uint32_t lcid, std::uint16_t flags,
                 const std::vector<platform::com::Variant>& args, platform::com::Variant* result) override;

  HRESULT NeuenTextEinfuegen(const BStr& text) override;
  HRESULT NeuenTextNurAusgeben(const BStr& text) override;
  HRESULT SetCompilerResult(const BStr& msg, std::int32_t result) override;

  // Waits up to ms for the result; its code, or nothing yet.
  std::optional<int> waitForResult(int ms);

 private:
  ~ConsoleSink() = default;
  void clearProgress();

  bool showProgress_;
  bool progressShown_ = false;
  platform::com::RefCount count_;
  std::mutex lock_;
  std::condition_variable signal_;
  std::optional<int> result_;
};

}  // namespace ostrel::tool
