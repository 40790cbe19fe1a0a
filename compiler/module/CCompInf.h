#pragma once
// CompInf: the compiler object a client creates. It keeps one compile
// engine (exchanged by Init), one ErrorsEntry that the Error property hands
// out, and the events of its compiles. Calls run on the caller's thread;
// setters, Init, AddModule, NcCompile and NewDefPro are refused while a
// compile runs (text 212). A failed call leaves its text as error
// information and returns DISP_E_EXCEPTION.

#include "compiler/core/CCompileEngine.h"
#include "compiler/interface/OstrelInterfaces.h"
#include "compiler/module/CompInfEvents.h"
#include "platform/com/ErrorInfo.h"

#include <memory>
#include <mutex>

namespace ostrel {

class CCompInf final : public ICompInf,
                       public platform::com::IConnectionPointContainer,
                       public platform::com::ISupportErrorInfo,
                       public ICompInfHost {
 public:
  static HRESULT create(IUnknown* outer, const Guid& iid, void** out);

  HRESULT QueryInterface(const Guid& iid, void** out) override;
  std::uint32_t AddRef() override { return count_.add(); }
  std::uint32_t Release() override;
  HRESULT Invoke(platform::com::DispId id, const Guid& iid, std::uint32_t lcid, std::uint16_t flags,
                 const std::vector<platform::com::Variant>& args, platform::com::Variant* result) override;
  HRESULT FindConnectionPoint(const Guid& iid, platform::com::ConnectionPoint** point) override;
  HRESULT SetHost(const CompilerHost& host) override;
  // Error information is left for ICompInf only.
  HRESULT InterfaceSupportsErrorInfo(const Guid& iid) override;

  HRESULT Init() override;
  HRESULT put_AppPath(const BStr& path) override;
  HRESULT AddModule(const BStr& module) override;
  HRESULT put_Options(const BStr& options) override;
  HRESULT NcCompile() override;
  HRESULT GetStatus(std::int32_t* status) override;
  HRESULT StopCompile() override;
  HRESULT NewDefPro(const BStr& synDefFile) override;
  HRESULT get_Language(std::int32_t* language) override;
  HRESULT put_Language(std::int32_t language) override;
  HRESULT get_ErrCount(std::int32_t* count) override;
  HRESULT get_RParamDefString(BStr* text) override;
  HRESULT get_Error(IDispatch** entry) override;
  HRESULT get_CompilerVersion(BStr* text) override;
  HRESULT get_CountOfLines(std::int32_t* lines) override;
  HRESULT put_ErrIndex(std::int32_t index) override;

 private:
  CCompInf();
  ~CCompInf();
  std::shared_ptr<compiler::CCompileEngine> newEngine();
  bool busy() const { return engine_->running(); }
  // Sets the error information and returns DISP_E_EXCEPTION.
  static HRESULT fail(const std::string& text);
  static HRESULT failWith(int number);
  HRESULT invokeMethod(platform::com::DispId id, const std::vector<platform::com::Variant>& args,
                       platform::com::Variant* result);
  HRESULT invokeProperty(platform::com::DispId id, std::uint16_t flags,
                         const std::vector<platform::com::Variant>& args, platform::com::Variant* result);

  platform::com::RefCount count_;
  std::shared_ptr<CompInfEvents> events_ = std::make_shared<CompInfEvents>();
  std::shared_ptr<compiler::CCompileEngine> engine_;
  platform::com::ComPtr<IErrorsEntry> entry_;
  CompilerHost host_;
};

}  // namespace ostrel
