/*
 * Places a client's block on the sample grid by its start time, sizes an empty recording to fit,
 * and writes the scaled values into one curve.
 */
#include "viewer/core/ChannelValues.h"

#include <cmath>

#include "viewer/core/Kurven.h"
#include "viewer/core/ViewerConstants.h"

namespace viewer {

BlockResult StoreChannelBlock(TKurven& kurven, TKurve& kurve, double factor, double startMs,
                              const std::vector<double>& values, int options) {
  BlockResult result;
  if (options & kBlockRefuse) return result;
  const double interval = kurven.Zeitabstand();
  if (!std::isfinite(startMs) || startMs < 0.0 || !(interval > 0.0)) return result;
  // With an interval of 10 ms, a start of 25 ms is 2.5 and rounds to sample 2; three values then
  // end at sample 4, and an empty recording gets 5 samples.
  const double first = std::nearbyint(startMs / interval);  // ties to even, as the viewer rounds
  const double last = first + static_cast<double>(values.size()) - 1.0;
  if (!(last < kMaxClientSamples)) return result;
  const int start = static_cast<int>(first);
  if (kurven.Werteanzahl() == 0) {
    kurven.WerteanzahlAendern(true, static_cast<int>(last) + 1);
    result.created = true;
  }
  if (options & kBlockOnlyCreate) return result;
  for (std::size_t k = 0; k < values.size(); ++k) {
    const long long index = start + static_cast<long long>(k);
    // The index is 64 bits wide so that the sum cannot overflow before it is compared.
    if (index < kurven.Werteanzahl()) kurve.SetzeWert(static_cast<int>(index), values[k] * factor);
  }
  result.stored = true;
  return result;
}

}  // namespace viewer
