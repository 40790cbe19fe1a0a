#pragma once
// What follows an error-free compile from the editor: the program's code
// size and definition count go into the controller's archive settings, its
// archive is packed when the controller keeps archives, and the memory
// report is built. A failure is a message for the user; the report is still
// shown where the sequence reaches it.

#include <cstdint>
#include <string>
#include <vector>

#include "nc/core/NcProgramTable.h"
#include "project/model/Messages.h"

namespace project::model {
class CArchivEinstellungen;
}

namespace nc {

struct NcArchiveOutcome {
  // Show the memory report (and count a new result for the result window).
  bool report = false;
  std::vector<std::string> reportLines;
  // The message to show (empty parts: none); with report false it is shown at once.
  project::model::Message message;
  // Set the definitions-and-text flag and save the program.
  bool saveDocument = false;
};

// settings: the current controller's archive settings (null: nothing to do).
NcArchiveOutcome RunArchiveStep(project::model::CArchivEinstellungen* settings, const NcProgramEntry& program,
                                const std::string& displayName, std::uint32_t definitionCount);

}  // namespace nc
