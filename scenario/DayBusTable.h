#pragma once
// The day's bus table: fetched through the terminal program's monitor, as
// the link does on an interface library without the bus-table requests.

namespace scenario {

class DayContext;

void FetchBusTableThroughMonitor(DayContext& day);

}  // namespace scenario
