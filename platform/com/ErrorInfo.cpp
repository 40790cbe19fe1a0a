#include "platform/com/ErrorInfo.h"

#include <utility>

namespace platform::com {
namespace {

thread_local std::optional<ErrorInfo> tLastError;

}  // namespace

void setErrorInfo(ErrorInfo info) { tLastError = std::move(info); }

std::optional<ErrorInfo> takeErrorInfo() { return std::exchange(tLastError, std::nullopt); }

}  // namespace platform::com
