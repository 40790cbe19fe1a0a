#include "kvxtty/core/CopyDataScriptPackets.h"

#include "platform/copydata/CopyData.h"

namespace kvxtty {

bool CopyDataScriptPackets::SendToTitle(std::string_view title, std::uint32_t dwData, std::string_view text) {
  // Through the "@" form, so the trace viewer gets its copy; "@@" would name
  // the caller, which a title never does.
  if (title == "@")
    return platform::copydata::SendToTitle(title, dwData, text) == platform::copydata::SendResult::Delivered;
  std::string destination(1, '@');
  destination.append(title);
  return copyData_.SendTo(destination, dwData, text);
}

pid_t CopyDataScriptPackets::ReceiverProcess(std::string_view destination) {
  if (!destination.starts_with('@')) return 0;
  if (destination == kCallerDestination)
    return caller_ == 0 ? 0 : platform::copydata::ReceiverProcess(caller_);
  return platform::copydata::ReceiverProcessOfTitle(destination.substr(1));
}

}  // namespace kvxtty
