/*
 * Checks two ways of keeping window positions in ini files: the list of entries in CFensterLayout
 * and the one-line text of WindowPlacement. The layout is first used in memory through its setters
 * and getters, then sent through WriteLayout and ReadLayout, which must be given the same key for
 * the count and the same section prefix. Reading a layout adds to what the object already holds.
 * Damaged input is reported by a result code, and a layout keeps what could still be read.
 */
#include <gtest/gtest.h>

#include "platform/profile/Profile.h"
#include "project/model/FensterLayout.h"
#include "project/model/ModelConstants.h"
#include "project/model/WindowPlacement.h"
#include "platform/testing/TempFolder.h"
#include "project/model/tests/TestSupport.h"

namespace project::model {
namespace {

using test::TempDir;
using test::writeCrLf;

TEST(FensterLayoutTest, SettersCreateEntriesBelow1000OnlyExceptMPos) {
  CFensterLayout layout;
  // Id 1000 is the first one out of range: the setter refuses and leaves no entry, and the getter
  // answers with defaults instead of an error.
  EXPECT_FALSE(layout.SetGroesse(1000, 1, 2, 3, 4));
  EXPECT_TRUE(layout.Entries().empty());
  EXPECT_EQ(layout.GetGroesse(1000).left, kUseDefault);
  EXPECT_EQ(layout.GetGroesse(1000).right, 0);
  EXPECT_EQ(layout.GetMPos(7).x, -1);
  EXPECT_EQ(layout.GetMPos(7).y, -1);
  // The result is false although the position is kept, as the next line shows. For this setter
  // false cannot be taken to mean that nothing was stored.
  EXPECT_FALSE(layout.SetMPos(1000, 5, 6));
  EXPECT_EQ(layout.GetMPos(1000).x, 5);
  EXPECT_FALSE(layout.SetShow(3, 3));
  EXPECT_TRUE(layout.SetShow(3, 2));
  EXPECT_TRUE(layout.SetAktiv(3));
  EXPECT_EQ(layout.GetAktiv(3), 1);
  // Clears the flag but keeps the entry, so the other values of id 3 are still there.
  layout.ClearAktiv();
  EXPECT_EQ(layout.GetAktiv(3), 0);
  EXPECT_EQ(layout.GetShow(3), 2);
  EXPECT_EQ(layout.GetSPosX(3), -1);  // a new entry starts at (-1, -1)
  EXPECT_EQ(layout.GetSPosX(99), 0);  // unknown
}

TEST(FensterLayoutTest, WriteAndReadBack) {
  TempDir dir;
  CFensterLayout layout;
  layout.SetGroesse(1, 10, 20, 300, 200);
  layout.SetAktiv(1);
  layout.SetSPosX(2, 5);
  layout.SetSPosY(2, -7);
  layout.SetMPos(2, -4, 8);
  const std::string path = dir / "dg_fenster.ini";
  ASSERT_EQ(WriteLayout(layout, path, "AnzF", "Fenster"), 0);
  const std::string bytes = test::readBytes(path);
  // Numbers are separated by blanks and lines end with CR LF. A lone number keeps a blank behind
  // it, as in "1 ".
  EXPECT_NE(bytes.find("Groe=10 20 300 200\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("Aktv=1 \r\n"), std::string::npos);

  CFensterLayout back;
  ASSERT_EQ(ReadLayout(back, path, "AnzF", "Fenster"), 0);
  ASSERT_EQ(back.Entries().size(), 2u);
  EXPECT_EQ(back.GetGroesse(1).left, 10);
  EXPECT_EQ(back.GetGroesse(1).bottom, 200);
  EXPECT_EQ(back.GetAktiv(1), 1);
  EXPECT_EQ(back.GetSPosY(2), -7);
  EXPECT_EQ(back.GetMPos(2).x, -4);
  // Reading does not clear the layout: two entries plus the same two give four. Whoever wants only
  // the content of the file has to start with a new object.
  EXPECT_EQ(ReadLayout(back, path, "AnzF", "Fenster"), 0);
  EXPECT_EQ(back.Entries().size(), 4u);  // appended again
}

TEST(FensterLayoutTest, ReadRefusesMissingForeignAndBadFiles) {
  TempDir dir;
  CFensterLayout layout;
  EXPECT_EQ(ReadLayout(layout, dir / "none.ini", "AnzF", "Fenster"), 1);
  // The key Name has to hold the file's own name. Here a.ini claims to be b.ini, so its entries
  // are ignored, yet the result is 0 as for a good file.
  writeCrLf(dir / "a.ini", "[Allgemein]\nName=b.ini\nAnzF=1\n[Fenster1]\nId=1\nGroe=1 2 3 4\n");
  EXPECT_EQ(ReadLayout(layout, dir / "a.ini", "AnzF", "Fenster"), 0);
  EXPECT_TRUE(layout.Entries().empty());
  // Groe has three numbers instead of four. The error is reported, but the entry remains with the
  // values that could be read.
  writeCrLf(dir / "c.ini",
            "[Allgemein]\nName=c.ini\nAnzF=1\n[Fenster1]\nId=4\nGroe=10 20 300\nAktv=1\nSPos=0 "
            "0\nShow=3\nMPos=1 2\n");
  EXPECT_EQ(ReadLayout(layout, dir / "c.ini", "AnzF", "Fenster"), kLayoutFormatError);
  ASSERT_EQ(layout.Entries().size(), 1u);
  EXPECT_EQ(layout.GetGroesse(4).left, kUseDefault);  // the bad key keeps its default
  EXPECT_EQ(layout.GetShow(4), 3);                    // the others are read
}

// A damaged count opens at once with the entries the file holds.
TEST(FensterLayoutTest, AHugeCountReadsOnlyTheEntriesPresent) {
  suite::testing::TempFolder dir("layout-count");
  writeCrLf(dir / "d.ini",
            "[Allgemein]\nName=d.ini\nAnzF=2000000000\n[Fenster1]\nId=4\nGroe=1 2 3 4\nAktv=1\n"
            "SPos=0 0\nShow=3\nMPos=1 2\n");
  CFensterLayout layout;
  // The count promises two billion sections and the file has one. Reading has to stop at the first
  // missing one, or it would run and allocate for the full count.
  EXPECT_EQ(ReadLayout(layout, dir / "d.ini", "AnzF", "Fenster"), kLayoutFormatError);
  // Two rather than one, which leaves room for an entry begun for the missing section.
  ASSERT_LE(layout.Entries().size(), 2u);
  EXPECT_EQ(layout.GetGroesse(4).right, 3);
}

TEST(WindowPlacementTest, RoundTripDefaultAndRefusal) {
  TempDir dir;
  const std::string ini = dir / "pj.ini";
  WindowPlacement p;
  int value = 0;
  ASSERT_EQ(ReadWindowPlacement(1, "PJ", p, value, ini), 1);  // missing key: the default
  EXPECT_EQ(p.showCmd, 1u);
  EXPECT_EQ(p.right, 621);
  EXPECT_EQ(p.bottom, 327);
  EXPECT_EQ(value, 1);

  WindowPlacement maximised;
  maximised.showCmd = 3;
  maximised.minX = -32000;
  maximised.left = -8;
  maximised.top = -8;
  maximised.right = 1024;
  maximised.bottom = 768;
  // Only the part of the name behind the last backslash enters the key, so "C:\\proj\\PJ" with
  // number 1 becomes Win1NPJ, the same key that a plain "PJ" reads.
  ASSERT_EQ(WriteWindowPlacement(1, "C:\\proj\\PJ", maximised, 7, ini), 0);
  EXPECT_EQ(platform::profile::getString(ini, "PosWindows", "Win1NPJ", ""),
            "0,3,-32000,0,0,0,-8,-8,1024,768,7");
  WindowPlacement back;
  ASSERT_EQ(ReadWindowPlacement(1, "PJ", back, value, ini), 1);
  EXPECT_EQ(back.showCmd, 3u);
  EXPECT_EQ(back.left, -8);
  // The length is not part of the stored text, so the reader has to fill it in.
  EXPECT_EQ(back.length, 44u);
  EXPECT_EQ(value, 7);

  // One number short: ten instead of eleven, with the trailing value missing. The reader then
  // returns 0 and must leave both outputs as they were, not half filled.
  platform::profile::writeString(ini, "PosWindows", "Win2NX", "0,1,-1,-1,-1,-1,0,0,621,327");
  WindowPlacement untouched = back;
  EXPECT_EQ(ReadWindowPlacement(2, "X", untouched, value, ini), 0);
  EXPECT_EQ(untouched.showCmd, 3u);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(PlacementKey(3, "a\\b\\NC"), PlacementKey(3, "NC"));
}

}  // namespace
}  // namespace project::model
