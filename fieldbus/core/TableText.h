#pragma once
// The table as the window shows it, and the texts of the table overview:
// the bus name that the overview gives each bus, the six descriptive texts
// and the items of the block object lists.

#include <array>
#include <string>
#include <vector>

#include "records/BusTabelle.h"

namespace fieldbus {

// The six descriptive texts and their labels, then the receive and the
// transmit block object lists, one object a line.
std::string FormatTableText(const BusTabelle& table);
// FormatTableText, or text 20053 for a table that is not defined.
std::string BuildTableText(const BusTabelle& table);

// The overview's bus name: CANopen keeps a name of its own; the other buses
// are named by their type (Interbus with its variant).
std::string OverviewBusName(const BusTabelle& table);
// What opening the overview writes at once: the bus name, at most 31 bytes.
void WriteOverviewBusName(BusTabelle& table);
// The descriptive texts in the overview's order: bus name, texts 2 to 6.
std::array<std::string, 6> DescriptiveTexts(const BusTabelle& table);
// The overview's OK: all six texts, each cut to 31 bytes.
void WriteDescriptiveTexts(BusTabelle& table, const std::array<std::string, 6>& texts);
// The items of a block object list (at most 255 bytes of it): cut after
// every ',' and ';', each item keeping its separator.
std::vector<std::string> ObjectListItemsOf(const char* list);

}  // namespace fieldbus
