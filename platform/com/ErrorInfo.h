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

// An object that leaves error information for the interfaces it names.
class ISupportErrorInfo : public IUnknown {
 public:
  // S_OK when failures of interface iid leave error information.
  virtual HRESULT InterfaceSupportsErrorInfo(const Guid& iid) = 0;

 protected:
  ~ISupportErrorInfo() = default;
};

void setErrorInfo(ErrorInfo info);
// Takes the information of this thread's last failed call (and clears it).
std::optional<ErrorInfo> takeErrorInfo();

// One store serves the process: a server library carries its own copy of
// this layer, so the class registry hands it the program's store when it
// loads it (export "SuiteComAttach").
struct ErrorInfoStore {
  void (*set)(ErrorInfo info);
  std::optional<ErrorInfo> (*take)();
};
const ErrorInfoStore* errorInfoStore();
void attachErrorInfoStore(const ErrorInfoStore* store);
using AttachFn = void (*)(const ErrorInfoStore* store);
inline constexpr char kAttachExport[] = "SuiteComAttach";

}  // namespace platform::com
