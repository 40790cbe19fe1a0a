#pragma once
// A TCP port on the loopback interface that nothing listens on at the moment
// of the call, for tests that run a server of their own (the virtual CAN bus)
// beside other test processes.

namespace suite::testing {

// A port the system handed out for a moment and took back; 0 when no socket
// could be bound.
int FreeLoopbackPort();

}  // namespace suite::testing
