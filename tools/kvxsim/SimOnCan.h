#pragma once
// The simulated CANopen node on a CAN bus reached through the platform's CAN
// layer ("socketcan:can0", or "virtualcan:tcp://127.0.0.1:PORT/can0").

#include <string>

namespace tools::kvxsim {

// Serves the sample node `node` on the bus `bus` ("PLUGIN:INTERFACE") until
// standard input is closed or `stop` becomes nonzero. Prints "can ready" on
// standard output once the bus is connected; each fault line on standard
// input is confirmed by its first word. Returns the process's exit code.
int ServeCanNode(int argc, char** argv, const std::string& bus, int node, const volatile int& stop);

}  // namespace tools::kvxsim
