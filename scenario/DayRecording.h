#pragma once
// The day's recording: set up on the serial controller, read out by the
// recording window's code and handed to the viewer on a bus of the day's own.

namespace scenario {

class DayContext;

void RecordAndView(DayContext& day);

}  // namespace scenario
