#pragma once
// Storing a block of values that an automation client sends for one curve
// of a recording: where the block starts, when the value arrays are made,
// and which blocks are refused. The client's numbers are not trusted: a
// start that is no number or lies before the first sample, and a block
// that would reach beyond kMaxClientSamples, are refused before anything
// is allocated.

#include <vector>

namespace viewer {

class TKurve;
class TKurven;

// Options of a block: refused at once (bit 0), refused after the value
// arrays of an empty recording were made (bit 1).
inline constexpr int kBlockRefuse = 1;
inline constexpr int kBlockOnlyCreate = 2;

struct BlockResult {
  bool stored = false;
  bool created = false;  // the recording had no values and got them now
};

// Stores values[k] x factor at sample round(startMs / Zeitabstand) + k;
// samples beyond the recording are left out. An empty recording first gets
// that many samples in every curve.
BlockResult StoreChannelBlock(TKurven& kurven, TKurve& kurve, double factor, double startMs,
                              const std::vector<double>& values, int options);

}  // namespace viewer
