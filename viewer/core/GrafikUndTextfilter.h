#pragma once
// Filters whose recording has a description file beside it: the recording's
// name with the extension ".TXT", one description line per text line.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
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
  // The same with the recording's bytes produced piece by piece.
  void MitBeschreibungSchreiben(const std::function<int(const platform::fs::ByteSink&)>& produce) const;

  static std::vector<std::string> splitLines(const std::string& text);
};

}  // namespace viewer
