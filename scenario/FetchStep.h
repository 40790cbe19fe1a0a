#pragma once
// The controller's data back into a project: the converted machine data sent
// to the serial controller, and tarvos32's data fetch of the whole controller
// into a second project, run in this process as the program runs it.

namespace scenario {

class DayContext;

// After the conversion: every machine-data set of the serial controller's
// folder sent to the controller. The first send is refused (the simulator's
// NAK fault): the link reports the refusal with its reason and the
// controller keeps its values; sent again, it holds the folder's.
void SendConvertedMachineData(DayContext& day);

// 8. tarvos32's application object fetches the serial controller into a new
// project; the files the fetch writes hold what the first project's hold.
// The first fetch has its machine-data step refused: it says so with the
// link's words, removes what it created and leaves the first project alone;
// the fetch again completes.
void FetchIntoSecondProject(DayContext& day);

}  // namespace scenario
