#pragma once
// The object sections [PAR<k>] shared by the diagnosis catalogue and the bus
// definition file: Kenn = identifier (hex), name and an optional second text;
// Wert = exactly ten hex fields (low, high, base, max digits, max decimals,
// array flag, option count, writable, attribute, colour); Ach<j> = option
// value, option number (hex) and text, for j from 1 to the option count.
// Words use underscores for blanks; texts are cut to 60 bytes.

#include "masks/core/DiagRecords.h"

namespace platform::profile {
class ProfileDocument;
}

namespace masks::diag {

// Reads section [PAR<k>] into `entry`; false when a key is missing or malformed.
bool ReadObjectSection(const platform::profile::ProfileDocument& doc, long k, BusObjektDef& entry);

}  // namespace masks::diag
