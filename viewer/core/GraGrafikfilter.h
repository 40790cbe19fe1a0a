#pragma once
// Text recording file (.GRA): keyword rows, a name and a unit row, one row
// of values per sample and the reference rows of every channel. The reader
// goes by tokens, so line breaks and column alignment carry no meaning.

#include "viewer/core/GrafikUndTextfilter.h"

namespace viewer {

class TGraGrafikfilter : public TGrafikUndTextfilter {
 public:
  using TGrafikUndTextfilter::TGrafikUndTextfilter;

  void Lesen() override;
  void Schreiben() override;
};

}  // namespace viewer
