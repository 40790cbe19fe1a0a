// The recording document: its set-up from "xy.ini", the limits of the
// result block, the take-over of a read-out and the recording file that
// the viewer's own reader must take.
#include <gtest/gtest.h>

#include "curves/core/CXYDoc.h"
#include "curves/core/RecordingConstants.h"
#include "curves/core/tests/RecordingTestSupport.h"
#include "masks/core/ParamListFile.h"
#include "platform/testing/FileBytes.h"
#include "viewer/core/Grafikfilter.h"
#include "viewer/core/Kurve.h"
#include "viewer/core/Kurven.h"

namespace curves {
namespace {

using testing::XyFolder;
using testing::XyRef;

// Without the file the document must start with usable values and stay silent. The time base of -1
// stands until a set-up from the controller is stored.
TEST(XyDoc, WithoutXyIniTheSetUpStartsEmpty) {
  XyFolder f;
  testing::XyLog log;
  CXYDoc doc(f.context());
  EXPECT_TRUE(doc.SetupList(0).empty());
  EXPECT_TRUE(doc.SetupList(1).empty());
  EXPECT_EQ(doc.GetDivider(), 1);
  EXPECT_EQ(doc.GetPostTrigger(), 0.0);
  EXPECT_EQ(doc.GetTriggerMode(), 0);
  EXPECT_EQ(doc.GetSetup().timeBase, -1.0);
  // A value above 100 percent is dropped without a message and the old one stays; 100 itself is
  // accepted.
  doc.SetPostTrigger(120.0);
  EXPECT_EQ(doc.GetPostTrigger(), 0.0);
  doc.SetPostTrigger(100.0);
  EXPECT_EQ(doc.GetPostTrigger(), 100.0);
  EXPECT_TRUE(log.events.empty());
}

// Modes 0 and 1 belong to a trigger channel without a level, 2 and 3 to one with a level. A stored
// mode of the wrong pair falls back to the first of the right pair: 3 becomes 0 without a level,
// and 0 becomes 2 with one.
TEST(XyDoc, StoredModeFollowsTheTriggerChannelsCatalogueAttribute) {
  struct Case {
    const char* name;
    AufzeichnungsKanalDef trigger;
    int storedMode;
    int level;
    int mode;
  };
  const Case cases[] = {
      {"mode 3 on a channel without level", XyRef(0x10, 0x100, 1), 3, 0, 0},
      {"mode 1 on a channel without level", XyRef(0x10, 0x100, 1), 1, 0, 1},
      {"mode 0 on a channel with level", XyRef(0x12, 0x1001), 0, 1, 2},
      {"mode 3 on a channel with level", XyRef(0x12, 0x1001), 3, 1, 3},
  };
  for (const Case& c : cases) {
    XyFolder f;
    // List and settings have to be on disk before the document is built, because it reads them in
    // its constructor.
    EXPECT_EQ(testing::StoreXyList(f, kXyTriggerList, {c.trigger}), 0);
    masks::diag::WriteTriggerSettings({1.5, 20.0, c.storedMode, 4}, f.folder.path(), kXyIni);
    CXYDoc doc(f.context());
    ASSERT_EQ(doc.SetupList(1).size(), 1u) << c.name;
    EXPECT_EQ(doc.GetLevelTrigger(), c.level) << c.name;
    EXPECT_EQ(doc.GetTriggerMode(), c.mode) << c.name;
    // Divider and post-trigger come back as stored, whether or not the mode had to be changed.
    EXPECT_EQ(doc.GetDivider(), 4) << c.name;
    EXPECT_EQ(doc.GetPostTrigger(), 20.0) << c.name;
  }
}

TEST(XyDoc, AnUnreadableCatalogueIsReportedAndCountsAsNoLevel) {
  XyFolder f;
  testing::XyLog log;
  masks::diag::DiagContext context = f.context();
  // The path is changed in a copy of the context before the document is built from it; the
  // folder's own catalogue stays in place.
  context.definitionPath = f.path("missing.def");
  CXYDoc doc(context);
  EXPECT_FALSE(doc.HasLevel(XyRef(0x11, 0x1234)));
  ASSERT_EQ(log.messages().size(), 1u);
  // Compares the beginning of the message and leaves the text after the id open.
  EXPECT_EQ(log.messages()[0].rfind("msg 8202", 0), 0u);
}

// The cost of a recording is (2 x channels + 1) x values. 10 channels of 381 values cost 8001 and
// are refused, 4 of 888 cost 7992 and fit. The channel count has its own limit of ten: 11 channels
// of one value cost a mere 23 and are refused all the same. Negative numbers are refused, zero is
// not.
TEST(XyDoc, AllocateChannelsKeepsToTheValueBudget) {
  struct Case {
    int channels, values, trigger, result;
  };
  const Case cases[] = {
      {10, 380, 1, 0},  // (2 x 10 + 1) x 380 = 7980
      {10, 381, 0, -1}, {11, 1, 0, -1}, {4, 888, 0, 0}, {2, -1, 0, -1}, {-1, 10, 0, -1}, {0, 0, 0, 0},
  };
  XyFolder f;
  CXYDoc doc(f.context());
  for (const Case& c : cases) {
    // Each case needs an empty result, since channels left by the case before would make the
    // allocation fail whatever its size.
    doc.FreeResult();
    EXPECT_EQ(doc.AllocateChannels(c.channels, c.values, c.trigger), c.result)
        << c.channels << " x " << c.values;
    if (c.result != 0) {
      // A refused allocation must not leave half a result behind.
      EXPECT_TRUE(doc.GetResult().channels.empty());
      continue;
    }
    const AufzeichnungsErgebnis& r = doc.GetResult();
    ASSERT_EQ(r.channels.size(), static_cast<std::size_t>(c.channels));
    // The second channel is looked at because the first would not show whether the later ones get
    // their values and colour too; the 0 x 0 case has none.
    if (c.channels > 1) {
      EXPECT_EQ(r.channels[1].values.size(), static_cast<std::size_t>(c.values));
      EXPECT_EQ(r.channels[1].red, 127);
      EXPECT_EQ(r.channels[1].blue, 127);
    }
    // The trigger argument decides whether room for a trigger reference is made; it does not enter
    // the cost.
    EXPECT_EQ(r.triggerRefs.size(), c.trigger != 0 ? 1u : 0u);
  }
  // A result that still holds channels is not allocated again.
  doc.FreeResult();
  ASSERT_EQ(doc.AllocateChannels(2, 2, 0), 0);
  // 1 x 1 would fit easily, so the refusal comes from the channels still held.
  EXPECT_EQ(doc.AllocateChannels(1, 1, 0), -1);
}

// A read-out as the link leaves it: three channels of four values, 2 ms
// apart, 25 % after the trigger.
class XyGraFile : public ::testing::Test {
 protected:
  void SetUp() override {
    masks::diag::ParamListe list;
    list.refs = {XyRef(0x11, 0x1234), XyRef(0x13, 0x2000), XyRef(0x10, 0x100, 1)};
    // References and descriptions are parallel lists, so there must be as many descriptions as
    // references.
    list.descs.resize(3);
    list.descs[0].name = "Druck Zylinder A";
    list.descs[0].unit = "bar";
    list.descs[0].digits = 6;
    list.descs[0].decimals = 2;
    list.descs[1].name = "Sollwert Druckregler Hauptzylinder links";  // 40 characters
    list.descs[1].unit = "";
    list.descs[2].name = "";
    doc.SetSetupLists(0, list);
  }
  // Plays the link's part in the order the document needs: make room for the channels, fill in
  // references, timing and values, store the controller's set-up, then take the recording over for
  // display and file.
  void ReadOut(int values) {
    ASSERT_EQ(doc.AllocateChannels(3, values, 0), 0);
    AufzeichnungsErgebnis& r = doc.GetResult();
    r.channelRefs = doc.SetupList(0).refs;
    r.divider = 2;
    r.timeBase = 1.0;
    r.postTrigger = 25.0;
    // The values tell channel and index apart: channel 1 at index 2 holds -2.25, channel 2 at
    // index 3 holds 3.5. A mix-up of columns or rows therefore shows, and quarters are exact in
    // binary.
    for (int k = 0; k < 3; ++k)
      for (int i = 0; i < values; ++i) r.channels[k].values[i] = (k == 1 ? -1.0 : 1.0) * (i + 0.25 * k);
    ASSERT_EQ(doc.StoreControllerSetup(), 0);
    doc.TakeOverRecording();
  }
  XyFolder f;
  // Built after f, whose folder its context points to.
  CXYDoc doc{f.context()};
};

TEST_F(XyGraFile, WritesTheHandOverLayoutThatTheViewerReads) {
  ReadOut(4);
  const std::string path = f.path(kXyGraFile);
  ASSERT_EQ(doc.WriteGraFile(path), GraWrite::kOk);
  // Compared byte by byte, so a change in line ends, number format or field order fails here even
  // if the viewer could still read the file.
  EXPECT_EQ(suite::testing::readBytes(path),
            suite::testing::readBytes(std::string(SUITE_SOURCE_DIR) +
                                      "/curves/core/tests/data/recording/three_channels_cut_names.gra"));
  // The name stays cut in the document.
  EXPECT_EQ(doc.Display().channelList.descs[1].name, "Sollwert Druckregler Hauptzyli");

  // The second half reads the same file with the viewer's own loader, which ties both programs to
  // one layout.
  viewer::TKurven set;
  viewer::LoadRecording(set, path);
  ASSERT_EQ(set.Anzahl(), 3);
  EXPECT_EQ(set.Werteanzahl(), 4);
  // The distance between two values is the divider times the time base, 2 x 1.0.
  EXPECT_EQ(set.Zeitabstand(), 2.0);
  EXPECT_EQ(set.Kurve(0)->Name(), "Druck Zylinder A");
  // The unit of channel 1 was set to an empty text and that of channel 2 was not set at all; the
  // two read back differently.
  EXPECT_EQ(set.Kurve(1)->Einheit(), "-");
  EXPECT_EQ(set.Kurve(2)->Einheit(), " ");
  EXPECT_EQ(set.Kurve(2)->Adresse(), 200);
  EXPECT_EQ(set.Kurve(0)->Achse(), 0);  // the viewer counts axes from 1, -1 being none
  EXPECT_EQ(set.Kurve(2)->Achse(), 2);
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 4; ++i)
      EXPECT_DOUBLE_EQ(set.Kurve(k)->Rohwert(i), (k == 1 ? -1.0 : 1.0) * (i + 0.25 * k)) << k << " " << i;
}

TEST_F(XyGraFile, PostTriggerTimeAndFailures) {
  const std::string path = f.path(kXyGraFile);
  // Nothing has been taken over yet, so there is nothing to write.
  EXPECT_EQ(doc.WriteGraFile(path), GraWrite::kNoData);
  ReadOut(1000);
  ASSERT_EQ(doc.WriteGraFile(path), GraWrite::kOk);
  // 1000 values 2 ms apart last 2000 ms, of which 25 percent are 500. The line ends on both sides
  // make sure the whole line is matched.
  EXPECT_NE(suite::testing::readBytes(path).find("\r\nPosttrigger: 500.00\r\n"), std::string::npos);
  // A folder that cannot take the file: -1, and the old file stays whole.
  EXPECT_EQ(doc.WriteGraFile(f.path("no-such-folder/tmp.gra")), GraWrite::kNotCreated);
}

}  // namespace
}  // namespace curves
