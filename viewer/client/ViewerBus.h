#pragma once
// Where the running viewer answers on the user's session bus: its
// well-known name, the automation object and its interface. The viewer
// serves them and every client calls them; both take them from here.

#include <chrono>
#include <cstddef>

namespace viewer::client {

// Our own: the version in the name keeps other versions apart, as the file
// version in the class name did.
inline constexpr const char* kBusName = "de.zandrel.Kurvana.V2_3_1_0";
inline constexpr const char* kComObjectPath = "/KurvanaCom";
inline constexpr const char* kComInterface = "de.zandrel.Kurvana.KurvanaCom";
// How long a client's call may take before its reply counts as lost. A
// started viewer may first show a message box (a file it cannot read).
inline constexpr std::chrono::milliseconds kCallTimeout{120000};
// Our own: SetChannelValues with a list of channels as the suite's own
// clients send it, the values in a sealed memory file passed on the bus
// (SharedValueBlocks.h) instead of inside the message, whose bytes the bus
// daemon would copy and check piece by piece. Arguments: window handle,
// channel handles (ai), factors (ad), start time (d), the file (h), values
// per channel (i), options (i); the answer is SetChannelValues' answer.
inline constexpr const char* kSharedValuesMethod = "SetChannelValuesShared";
// Our own: the most bytes of values one such call may hand over, so that no
// client can make the viewer allocate without limit.
inline constexpr std::size_t kMaxSharedBlockBytes = std::size_t{256} << 20;

}  // namespace viewer::client
