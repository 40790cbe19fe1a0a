/*
 * Routes a script's packets to the caller or to a titled window and copies them to the trace
 * viewer.
 */
#include "kvxtty/core/TerminalCopyData.h"

#include "platform/copydata/CopyData.h"

namespace kvxtty {

using platform::copydata::SendResult;

void TerminalCopyData::LookUpTraceViewer() {
  traceFound_ = platform::copydata::TitleExists(kTraceViewerTitle);
}

bool TerminalCopyData::SendTo(std::string_view destination, std::uint32_t dwData,
                              std::string_view text) const {
  if (!destination.starts_with('@')) return false;
  // The copy goes out before delivery is tried, so the viewer also gets packets that then reach no
  // receiver.
  if (traceFound_) platform::copydata::SendToTitle(kTraceViewerTitle, dwData, text);
  // Tested before the title branch, which would otherwise look for a window titled "@".
  if (destination == kCallerDestination)
    return caller_ != 0 && platform::copydata::Send(caller_, dwData, text) == SendResult::Delivered;
  return platform::copydata::SendToTitle(destination.substr(1), dwData, text) == SendResult::Delivered;
}

void DebugViewTrace(std::uint32_t dwData, std::string_view text) {
  if (platform::copydata::TitleExists(kTraceViewerTitle))
    platform::copydata::SendToTitle(kTraceViewerTitle, dwData, text);
}

}  // namespace kvxtty
