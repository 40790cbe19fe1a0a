#pragma once
// The error information a failed call leaves for its caller on the calling
// thread (description, source ProgID, interface), as automation clients read
// it after DISP_E_EXCEPTION.

#include "platform/com/Unknown.h"

#include <optional>

namespace platform::com {

struct ErrorInfo {
  BStr description;
  BStr source;
  Guid iid;
};

void setErrorInfo(ErrorInfo info);
// Takes the information of this thread's last failed call (and clears it).
std::optional<ErrorInfo> takeErrorInfo();

}  // namespace platform::com
