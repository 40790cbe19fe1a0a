/*
 * Pins the start values of the curve and recording records: a filled curve must return to its
 * defaults through InitKurvenDaten, while the recording setup must have its defaults as soon as it
 * exists.
 */
#include <gtest/gtest.h>

#include "records/AufzeichnungsVorgabe.h"
#include "records/KurvenDaten.h"

namespace {

TEST(CurveRecords, InitialisationRestoresTheDefaults) {
  KurvenDaten c;
  c.points.push_back({1.0, 2.0, 1});
  c.controllerPointCount = 7;
  c.yTyp = 2;
  c.yUmrech = 4.0;
  c.xMax = 99.0;
  c.eeprom = 1;
  c.aktivstatus = 1;
  c.pointsChanged = 1;
  InitKurvenDaten(c);
  EXPECT_TRUE(c.points.empty());
  EXPECT_EQ(c.controllerPointCount, 0);
  EXPECT_EQ(c.yTyp, 0);
  EXPECT_EQ(c.yUmrech, 1.0);
  EXPECT_EQ(c.yMax, 10.0);
  EXPECT_EQ(c.xUmrech, 1.0);
  EXPECT_EQ(c.xMax, 10.0);
  EXPECT_EQ(c.eeprom, 0);
  EXPECT_EQ(c.aktivstatus, 0);
  EXPECT_EQ(c.pointsChanged, 0);
}

TEST(CurveRecords, RecordingSetupStartsUnknown) {
  // No init function is called, so these values come from construction alone.
  const AufzeichnungsVorgabe setup;
  EXPECT_EQ(setup.divider, 1);
  EXPECT_EQ(setup.timeBase, -1.0);
  EXPECT_EQ(setup.channelCount, 0);
  EXPECT_EQ(setup.triggerChannelCount, 0);
  EXPECT_TRUE(setup.channels.empty());
  const AufzeichnungsKanalDef ref;
  EXPECT_EQ(ref.axis, -1);
}

}  // namespace
