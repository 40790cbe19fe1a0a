// Blocks of values from automation clients: where they land, when the value
// arrays are made, and the blocks refused before anything is allocated.

#include <gtest/gtest.h>

#include <limits>

#include "viewer/core/ChannelValues.h"
#include "viewer/core/Kurven.h"

namespace viewer {
namespace {

// The start is a time, so the first sample is start / spacing: 10 / 2 = 5, and five values fill
// samples 5 to 9. An empty recording grows to just that length, 10. Refusals must leave it at 0
// samples.
TEST(ChannelValuesTest, BlocksLandAtTheirStartAndMakeTheValueArrays) {
  struct Case {
    const char* name;
    double start;
    int options;
    bool stored, created;
    int samples;
  } cases[] = {
      {"start 10 at 2 ms: samples 5..9", 10.0, 0, true, true, 10},
      {"refused at once", 10.0, kBlockRefuse, false, false, 0},
      {"arrays made, nothing stored", 10.0, kBlockOnlyCreate, false, true, 10},
      {"negative start", -2.0, 0, false, false, 0},
      {"start no number", std::numeric_limits<double>::quiet_NaN(), 0, false, false, 0},
      {"beyond the client limit", 1e9, 0, false, false, 0},
  };
  for (const auto& c : cases) {
    TKurven set;
    set.SetZeitabstand(2.0);
    TKurve* a = set.Hinzufuegen();
    TKurve* b = set.Hinzufuegen();
    const BlockResult r = StoreChannelBlock(set, *a, 0.5, c.start, {2, 4, 6, 8, 10}, c.options);
    EXPECT_EQ(r.stored, c.stored) << c.name;
    EXPECT_EQ(r.created, c.created) << c.name;
    EXPECT_EQ(set.Werteanzahl(), c.samples) << c.name;
    // The length belongs to the whole set, so the curve that received no block must grow along
    // with the other.
    EXPECT_EQ(b->Werteanzahl(), c.samples) << c.name;  // every curve
    if (c.stored) {
      // Sample 4 lies before the block and reads 0. The stored values carry the factor 0.5: 2
      // becomes 1 at sample 5, and 10 becomes 5 at sample 9.
      EXPECT_EQ(a->Rohwert(4), 0.0) << c.name;
      EXPECT_EQ(a->Rohwert(5), 1.0) << c.name;
      EXPECT_EQ(a->Rohwert(9), 5.0) << c.name;
    }
  }
}

TEST(ChannelValuesTest, SamplesBeyondTheRecordingAreLeftOut) {
  TKurven set;
  set.SetZeitabstand(1.0);
  set.WerteanzahlAendern(true, 3);
  TKurve* a = set.Hinzufuegen();
  // A recording that already has samples isn't lengthened. From sample 1 on, 7 and 8 fit; 9 would
  // be sample 3 and is dropped, yet the block still counts as stored.
  EXPECT_TRUE(StoreChannelBlock(set, *a, 1.0, 1.0, {7, 8, 9}, 0).stored);
  EXPECT_EQ(set.Werteanzahl(), 3);
  EXPECT_EQ(a->Rohwert(1), 7.0);
  EXPECT_EQ(a->Rohwert(2), 8.0);
}

}  // namespace
}  // namespace viewer
