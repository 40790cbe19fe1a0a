#pragma once
// The terminal's packets: results, S-records and checksums to the program
// that started it ("@@", the "/handle:" of its command line) or to a window
// found by its title ("@" and the title), and trace texts to the trace
// viewer titled "KvxDebugView" when one runs. Packets go through
// platform/copydata, so only receivers of the same user are reached.

#include <cstdint>
#include <string_view>

namespace kvxtty {

namespace TerminalPacket {
inline constexpr std::uint32_t kResult = 0x03804864;        // a result text
inline constexpr std::uint32_t kRecords = 0x01804864;       // fetched S-records
inline constexpr std::uint32_t kChecksum = 0x03024864;      // "%08lx"
inline constexpr std::uint32_t kTraceGeneral = 0x01004864;  // command line, port and monitor traces
inline constexpr std::uint32_t kTraceScript = 0x01014864;   // each script line, the monitor version
inline constexpr std::uint32_t kTraceOverrun = 0x03004864;  // "lb0: msg overrun"
}  // namespace TerminalPacket

inline constexpr const char* kTraceViewerTitle = "KvxDebugView";
inline constexpr const char* kCallerDestination = "@@";

class TerminalCopyData {
 public:
  explicit TerminalCopyData(std::uint32_t callerHandle) : caller_(callerHandle) {}

  // Looks the trace viewer up, as a script does when it starts: packets of
  // the script are copied to it only when it ran then.
  void LookUpTraceViewer();
  bool TraceViewerFound() const { return traceFound_; }

  // Sends to "@@" or "@<title>"; any other destination sends nothing. True
  // when the receiver took the packet.
  bool SendTo(std::string_view destination, std::uint32_t dwData, std::string_view text) const;

 private:
  std::uint32_t caller_;
  bool traceFound_ = false;
};

// A trace text to the trace viewer when it runs.
void DebugViewTrace(std::uint32_t dwData, std::string_view text);

}  // namespace kvxtty
