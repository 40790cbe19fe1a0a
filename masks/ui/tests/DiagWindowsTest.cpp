// The diagnostics windows offscreen against the real link and the simulator.
#include <gtest/gtest.h>

int placeholder_keeps_the_target() { return 0; }
