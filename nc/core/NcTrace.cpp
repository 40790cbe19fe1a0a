/*
 * Passes compiler lines to a window of another program, looked up by title on each call, so the
 * receiver may come and go between lines.
 */
#include "nc/core/NcTrace.h"

#include "nc/core/NcCompilerConstants.h"
#include "platform/copydata/CopyData.h"

namespace nc {

bool CompileTraceWindowExists() { return platform::copydata::TitleExists(compile::kTraceTitle); }

bool SendCompileTrace(const std::string& text) {
  namespace copydata = platform::copydata;
  if (!copydata::TitleExists(compile::kTraceTitle)) return false;
  return copydata::SendToTitle(compile::kTraceTitle, compile::kTraceData, text, compile::kTraceTimeoutMs) ==
         copydata::SendResult::Delivered;
}

}  // namespace nc
