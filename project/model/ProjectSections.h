#pragma once
// Readers of single parts of a project file that every program reading it
// shares: one axis entry of a [Steuerung<n>] section and the [Gleichlauf]
// section.

#include <cstddef>

#include "platform/profile/ProfileDocument.h"
#include "project/model/ProjectRecords.h"
#include "project/model/SectionReader.h"

namespace project::model {

// Axis entry i ("x" for 0, else the number) of the section: the NC program
// and its mark read the "%s%d" way, the machine-data file the "%s" way; a
// missing key or a value that does not scan leaves that part empty.
void ReadAxisEntry(const SectionReader& r, std::size_t i, AchsDaten& a);

// [Gleichlauf] into the block: all zero without "MaxAnzahlAchsen"; counts
// capped at four; 0 or the last ProjKonfigResult code met (-8, -9, -10).
int ReadGleichlaufSection(const platform::profile::ProfileDocument& doc, GleichlaufDaten& g);

}  // namespace project::model
