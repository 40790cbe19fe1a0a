/*
 * Turns a failed COM call into an exception text, fixed at construction and copied out on request.
 */
#include "nc/core/CComException.h"

#include "platform/com/BStr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/text/Text.h"

#include <cstring>

namespace nc {
namespace com = platform::com;

CComException::CComException(com::IUnknown* object, com::HRESULT hr) : hr_(hr) {
  // Taken before the query below, whose own COM call could replace this thread's error
  // information.
  auto info = com::takeErrorInfo();
  const auto support = com::queryInterface<com::ISupportErrorInfo>(object, com::kIidSupportErrorInfo);
  if (support && info && !info->description.empty()) {
    message_ = com::toAnsi(info->description);
    return;
  }
  message_ = platform::text::format("COM-Error: 0x%0X", static_cast<unsigned>(hr));
}

bool CComException::GetErrorMessage(char* buffer, std::size_t size) const {
  if (message_.empty() || !buffer || size == 0) return false;
  // One byte is kept for the terminator: size 4 cuts "COM-Error" to "COM".
  const std::size_t n = std::min(size - 1, message_.size());
  std::memcpy(buffer, message_.data(), n);
  buffer[n] = '\0';
  return true;
}

}  // namespace nc
