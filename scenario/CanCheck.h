#pragma once
// The CAN controller of the day's project reached through the CANopen
// library over the CAN transport, as tarvos32 connects to it.

namespace scenario {

class DayContext;

// The adapter set up beside the controller's library (the virtual bus of the
// day), the node identified and a value written. The first write's answer is
// lost on the bus: the link ends it with its timeout, the node has taken the
// value all the same, and the write again completes.
void ReachCanController(DayContext& day);

}  // namespace scenario
