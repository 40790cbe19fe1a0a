#pragma once
// Filters whose recording has a description file beside it: the recording's
// name with the extension ".TXT", one description line per text line.

#include <optional>
#include <string>
#include <vector>

#include "viewer/core/Grafikfilter.h"

namespace viewer {

class TGrafikUndTextfilter : public TGrafikfilter {
 public:
  using TGrafikfilter::TGrafikfilter;

  std::string BeschreibungsDatei() const;
  // The description file's lines, or nothing when there is no such file.
  std::optional<std::vector<std::string>> BeschreibungLesen() const;
  // Creates or replaces the file, also for an empty description.
  void BeschreibungSchreiben() const;
  // Writes the recording's bytes and the description file together: both go
  // to temporary files before either is renamed.
  void MitBeschreibungSchreiben(const std::string& bytes) const;

  static std::vector<std::string> splitLines(const std::string& text);
};

}  // namespace viewer
