#pragma once
// Binary recording file (.GRF): a packed little-endian header, one 33-byte
// record per channel, then every channel's values as 6-byte reals (or as
// 32-bit integers with a divisor per channel in older files).

#include "viewer/core/GrafikUndTextfilter.h"

namespace viewer {

class TGrfGrafikfilter : public TGrafikUndTextfilter {
 public:
  using TGrafikUndTextfilter::TGrafikUndTextfilter;

  void Lesen() override;
  void Schreiben() override;
};

}  // namespace viewer
