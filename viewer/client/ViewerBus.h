#pragma once
// Where the running viewer answers on the user's session bus: its
// well-known name, the automation object and its interface. The viewer
// serves them and every client calls them; both take them from here.

#include <chrono>

namespace viewer::client {

// Our own: the version in the name keeps other versions apart, as the file
// version in the class name did.
inline constexpr const char* kBusName = "de.zandrel.Kurvana.V2_3_1_0";
inline constexpr const char* kComObjectPath = "/KurvanaCom";
inline constexpr const char* kComInterface = "de.zandrel.Kurvana.KurvanaCom";
// How long a client's call may take before its reply counts as lost. A
// started viewer may first show a message box (a file it cannot read).
inline constexpr std::chrono::milliseconds kCallTimeout{120000};

}  // namespace viewer::client
