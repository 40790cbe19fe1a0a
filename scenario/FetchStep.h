#pragma once
// The controller's data back into a project: the converted machine data sent
// to the serial controller, and tarvos32's data fetch of the whole controller
// into a second project, run in this process as the program runs it.

namespace scenario {

class DayContext;

// After the conversion: every machine-data set of the serial controller's
// folder sent to the controller. The station first goes silent: the send
// ends with the link's timeout and the controller keeps its values; sent
// again, it holds the folder's.
void SendConvertedMachineData(DayContext& day);

// 8. tarvos32's application object fetches the serial controller into a new
// project; the files the fetch writes equal the first project's. The first
// fetch meets a late answer: it says so with the link's timeout, removes
// what it created and leaves the first project alone; the fetch again
// completes.
void FetchIntoSecondProject(DayContext& day);

}  // namespace scenario
