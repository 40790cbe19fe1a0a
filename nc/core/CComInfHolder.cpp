/*
 * Passes each request to the compiler object, converting texts to COM strings on the way in and
 * failed results to exceptions through check. A successful create must come first, because the
 * wrappers use the pointer without testing it.
 */
#include "nc/core/CComInfHolder.h"

#include "platform/com/BStr.h"
#include "platform/com/ClassRegistry.h"

namespace nc {
namespace com = platform::com;

bool CComInfHolder::create() {
  // Registration comes first so that createInstance can find the class.
  com::registerServer(ostrel::kServerModule);
  return com::succeeded(
      com::createInstance(ostrel::kClsidCompInf, nullptr, ostrel::kIidCompInf, compInf_.out()));
}

void CComInfHolder::check(com::HRESULT hr) const {
  if (com::failed(hr)) throw CComException(compInf_.get(), hr);
}

void CComInfHolder::Init() { check(compInf_->Init()); }
void CComInfHolder::PutAppPath(const std::string& path) { check(compInf_->put_AppPath(com::fromAnsi(path))); }
void CComInfHolder::AddModule(const std::string& module) {
  check(compInf_->AddModule(com::fromAnsi(module)));
}
void CComInfHolder::PutOptions(const std::string& options) {
  check(compInf_->put_Options(com::fromAnsi(options)));
}
void CComInfHolder::NcCompile() { check(compInf_->NcCompile()); }
void CComInfHolder::StopCompile() { check(compInf_->StopCompile()); }
void CComInfHolder::PutLanguage(std::int32_t language) { check(compInf_->put_Language(language)); }

std::int32_t CComInfHolder::GetStatus() {
  // The call's result is not checked; if it fails without writing a status, the 0 set here is
  // returned.
  std::int32_t status = 0;
  compInf_->GetStatus(&status);
  return status;
}

}  // namespace nc
