#pragma once
// A script's packets through platform/copydata: "@@" is the caller's handle
// from "/handle:", "@<title>" a receiver listening under that title, and
// traces go to "KvxDebugView" when it listened at the script's start.

#include "kvxtty/core/ScriptPackets.h"
#include "kvxtty/core/TerminalCopyData.h"

namespace kvxtty {

class CopyDataScriptPackets : public ScriptPackets {
 public:
  explicit CopyDataScriptPackets(std::uint32_t callerHandle)
      : caller_(callerHandle), copyData_(callerHandle) {}

  void ScriptStarted() override { copyData_.LookUpTraceViewer(); }
  bool SendTo(std::string_view destination, std::uint32_t dwData, std::string_view text) override {
    return copyData_.SendTo(destination, dwData, text);
  }
  bool SendToTitle(std::string_view title, std::uint32_t dwData, std::string_view text) override;
  pid_t ReceiverProcess(std::string_view destination) override;
  // The viewer looked up when the script started: a script line costs no
  // look-up of its own.
  void Trace(std::uint32_t dwData, std::string_view text) override {
    if (copyData_.TraceViewerFound()) DebugViewTrace(dwData, text);
  }

 private:
  std::uint32_t caller_;
  TerminalCopyData copyData_;
};

}  // namespace kvxtty
