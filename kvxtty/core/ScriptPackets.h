#pragma once
// What a terminal script sends to other programs: result packets to "@@"
// (the caller named on the command line) or "@" and a window title, and
// trace texts to the trace viewer. CopyDataScriptPackets sends them through
// platform/copydata.

#include <sys/types.h>

#include <cstdint>
#include <string_view>

namespace kvxtty {

class ScriptPackets {
 public:
  virtual ~ScriptPackets() = default;
  // A script starts: packets of this script are copied to the trace viewer
  // only when it runs now.
  virtual void ScriptStarted() = 0;
  // "@@" is the caller, "@<title>" a window by title; any other destination
  // sends nothing. True when the receiver took the packet.
  virtual bool SendTo(std::string_view destination, std::uint32_t dwData, std::string_view text) = 0;
  // A window by its title alone ("@" in the title has no special meaning).
  virtual bool SendToTitle(std::string_view title, std::uint32_t dwData, std::string_view text) = 0;
  // The process listening under a destination ("@@" or "@<title>"), 0 when
  // none listens.
  virtual pid_t ReceiverProcess(std::string_view destination) = 0;
  // A trace text to the trace viewer when it runs.
  virtual void Trace(std::uint32_t dwData, std::string_view text) = 0;
};

}  // namespace kvxtty
