#pragma once
// The firmware check meets a controller whose monitor reports another
// version than the check script of the project's firmware expects.

#include <string>
#include <vector>

namespace scenario {

class DayContext;

// Runs tarvini's firmware check (`args`) against a monitor of another
// version: the check script fails, tarvini says so with the script's code
// and ends; the monitor then reports its own version again.
void FirmwareCheckRefused(DayContext& day, const std::vector<std::string>& args);

}  // namespace scenario
