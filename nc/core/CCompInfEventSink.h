#pragma once
// The NC side's sink for the compiler's events. It runs on the compile
// thread and hands the texts to the NC editor view that started the compile
// by SendMessage (the view has shown a text when the call returns) and the
// result by PostMessage. Without a target the texts are dropped and the
// result is only kept. The sink lock orders a target change on the user's
// thread against the forwarding on the compile thread.

#include "compiler/interface/OstrelInterfaces.h"
#include "platform/msg/MsgTypes.h"

#include <mutex>
#include <string>

namespace nc {

class CCompInfEventSink final : public ostrel::ICompInfEvents {
 public:
  // A new sink with one reference, held by the caller.
  static platform::com::ComPtr<CCompInfEventSink> create();

  void SetTarget(platform::msg::Hwnd view);
  // Whether the texts go to the target (the result always does).
  void SetForwarding(bool on);
  // The text of the last result; read after the result message arrived.
  std::string resultText() const;

  platform::com::HRESULT QueryInterface(const platform::com::Guid& iid, void** out) override;
  std::uint32_t AddRef() override { return count_.add(); }
  std::uint32_t Release() override;
  platform::com::HRESULT Invoke(platform::com::DispId id, const platform::com::Guid& iid, std::uint32_t lcid,
                                std::uint16_t flags, const std::vector<platform::com::Variant>& args,
                                platform::com::Variant* result) override;

  platform::com::HRESULT NeuenTextEinfuegen(const platform::com::BStr& text) override;
  platform::com::HRESULT NeuenTextNurAusgeben(const platform::com::BStr& text) override;
  platform::com::HRESULT SetCompilerResult(const platform::com::BStr& msg, std::int32_t result) override;

 private:
  CCompInfEventSink() = default;
  ~CCompInfEventSink() = default;
  void sendText(std::uint32_t message, const platform::com::BStr& text);

  platform::com::RefCount count_;
  mutable std::mutex sinkLock_;
  platform::msg::Hwnd target_ = platform::msg::Hwnd::Null;
  bool forwarding_ = true;
  std::string resultText_;
};

}  // namespace nc
