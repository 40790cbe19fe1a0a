#pragma once
// What a controller holds besides its values and programs, read from a
// controller folder of a project: its identification, bus table, curve
// tables, parameter definitions and synchronous-run settings, each in the
// form the controller keeps.

#include <string>

#include "records/ParamDefEintrag.h"
#include "tools/kvxsim/SimState.h"

namespace tools::kvxsim {

// The items a controller of this project-file record reports ("@t", "@v",
// "@i", "@p", "@N" with the folder name `name`, "@A"); its NC items are added
// per answer.
std::string identificationOf(const std::string& projectFile, const std::string& section,
                             const std::string& name);

// A "bustabelle.abs" into the controller, in its byte order; a table of
// header length 0 leaves it without one. False when the file cannot be read.
bool loadBusTable(SimState& state, const std::string& path);

// The curves of a curve file ("kurven.kuv" form): point count, EEPROM flag
// and points of each; the type and scale of a curve the controller already
// holds stay. False when the file names no curves.
bool loadCurveFile(SimState& state, const std::string& path);

// A definition as a controller keeps and answers it.
std::string definitionWire(const ParamDefEintrag& r);

// The 764-byte synchronous-run block a controller at `station` holds for the
// group of the project file's [Gleichlauf]; empty when the station is not
// one of the group's addresses.
std::string syncRunBlock(const std::string& projectFile, int station);

}  // namespace tools::kvxsim
