// The diagnosis catalogue, the user texts of "dg.txt" and the list routines.
#include <gtest/gtest.h>

#include "masks/core/CParaListeDlg.h"
#include "masks/core/DiagConstants.h"
#include "masks/core/ParamListFile.h"
#include "masks/core/tests/DiagTestSupport.h"
#include "masks/core/tests/MaskTestSupport.h"
#include "platform/profile/Profile.h"

namespace masks::diag {
namespace {

using masks::testing::DiagFolder;
using masks::testing::RecordingSink;
using masks::testing::Ref;
using suite::testing::readBytes;

// Runs the diagnosis list routines on a folder of sample files and checks the catalogue, the user
// texts, the resolved lists and the messages. The catalogue comes from a section of the definition
// file, and an entry is matched by identifier, axis and number. User texts are kept in a second
// file with a use count, and a list takes its names from either source. Each source has to be
// loaded before the lookups that rely on it. Many checks reload with a new dialog object, so that
// they test what was written and not what was still in memory.
TEST(DiagCatalogue, MatchingFollowsOptionsArraysAndAxis) {
  DiagFolder f;
  CParaListeDlg d(f.context());
  ASSERT_EQ(d.LoadCatalogue("PARA"), 0);
  const auto& cat = d.Catalogue();
  ASSERT_EQ(cat.size(), 6u);
  struct Case {
    const char* name;
    std::uint32_t id, number;
    int axis, want;
    const char* catalogueName;
  };
  // The array starts at 0x1000 and has 64 elements: 0x103f is index 63 and still matches, 0x1040
  // would be index 64. An entry with options holds one number per axis, so 0x100 is refused for
  // axis 2, whose number is 0x200. Axis -1 means that no axis is given.
  const Case cases[] = {
      {"option of axis 2", 0x10, 0x200, 2, 0, "Istposition   Achse 2"},
      {"option number of another axis", 0x10, 0x100, 2, -1, ""},
      {"options need an axis", 0x10, 0x100, -1, -1, ""},
      {"plain entry", 0x11, 0x1234, -1, 1, "Sollwert"},
      {"plain entry refuses an axis", 0x11, 0x1234, 1, -1, ""},
      {"array, index 0", 0x12, 0x1000, -1, 2, "R-Parameter   0"},
      {"array, last index", 0x12, 0x103f, -1, 2, "R-Parameter   63"},
      {"array, beyond the range", 0x12, 0x1040, -1, -1, ""},
      {"array with options", 0x41, 17, 1, 5, "Ausgang   Achse 1   17"},
  };
  for (const Case& c : cases) {
    const int at = findCatalogueEntry(cat, c.id, static_cast<std::int8_t>(c.axis), c.number);
    EXPECT_EQ(at, c.want) << c.name;
    // Needed because at is used as an index below, and -1 means no match.
    if (at < 0) continue;
    EXPECT_EQ(catalogueName(cat[at], Ref(c.id, c.number, static_cast<std::int8_t>(c.axis))), c.catalogueName)
        << c.name;
  }
  EXPECT_EQ(d.Labels().caption, "Alle Variablen");
  EXPECT_EQ(d.Labels().maxEntries, 64);
}

TEST(DiagCatalogue, NameIsComparedWholeAndBrokenFilesSay8202) {
  DiagFolder f;
  // A long file name is as good as a short one.
  const std::string longName = "d_diagnose_presse_links_v2.def";
  std::string text = readBytes(f.folder / "d_diagnose.def");
  // 19 is the length of the replaced text, "Name=" plus 14 characters. The entry has to follow the
  // new file name, since the two are compared when loading.
  text.replace(text.find("Name=d_diagnose.def"), 19, "Name=" + longName);
  suite::testing::writeBytes(f.folder / longName, text);
  DiagContext c = f.context();
  c.definitionPath = f.folder / longName;
  {
    // The inner block limits this sink to the good file, apart from the sinks of the broken ones
    // below.
    RecordingSink sink;
    CParaListeDlg d(c);
    EXPECT_EQ(d.LoadCatalogue("DGPR"), 0);
    EXPECT_EQ(d.Catalogue().size(), 4u);
    EXPECT_TRUE(sink.ids.empty());
  }
  struct Case {
    const char* name;
    const char* from;
    const char* to;
  };
  // Each case spoils one thing. The cut name would pass a comparison by prefix, the good Wert line
  // has ten fields, renaming Ach2 takes away the option of axis 2, and 6 1 puts the start of the
  // range above its end.
  const Case broken[] = {
      {"name cut", "Name=d_diagnose.def", "Name=d_diagnose.de"},
      {"wert with nine fields", "Wert=1234 0 0 6 2 0 0 1 0 0", "Wert=1234 0 0 6 2 0 0 1 0"},
      {"missing option", "Ach2=2 200", "Xch2=2 200"},
      {"range reversed", "PaAn=1 6", "PaAn=6 1"}};
  for (const Case& b : broken) {
    std::string t = readBytes(f.folder / "d_diagnose.def");
    // If the sample file no longer contained the searched text, find would give npos and replace
    // would throw, so a case cannot run on an unchanged file by accident.
    t.replace(t.find(b.from), std::string(b.from).size(), b.to);
    // A subfolder lets the broken copy keep the file name d_diagnose.def; under another name,
    // every case would fail on the Name comparison alone.
    suite::testing::writeBytes(f.folder / "broken/d_diagnose.def", t);
    DiagContext bc = f.context();
    bc.definitionPath = f.folder / "broken/d_diagnose.def";
    RecordingSink sink;
    CParaListeDlg d(bc);
    EXPECT_EQ(d.LoadCatalogue("PARA"), 1) << b.name;
    // A failed load leaves no partly filled catalogue behind.
    EXPECT_TRUE(d.Catalogue().empty()) << b.name;
    EXPECT_EQ(sink.ids, std::vector<int>{DiagText::kReadFailed}) << b.name;
  }
}

TEST(DiagCatalogue, TextUseCountsAndUnderscores) {
  DiagFolder f;
  CParaListeDlg d(f.context());
  ASSERT_EQ(d.ReadTexts(), 0);  // no dg.txt yet
  const AufzeichnungsKanalDef key = Ref(0x10, 0x200, 2);
  // The same key added twice makes one text with use count 2, not two texts.
  d.AddTextUse(key, "Ist Position", std::string("m m"));
  d.AddTextUse(key, "Ist Position", std::string("m m"));
  ASSERT_EQ(d.WriteTexts(), 0);
  const std::string bytes = readBytes(f.folder / kDgTxt);
  // The line holds the count, then identifier and axis, then the number, all but the count in
  // hexadecimal: 0x10 and axis 2 give 001002, 0x200 gives 00000200. Joined without the blank, the
  // last two form the key of the text line.
  EXPECT_NE(bytes.find("Text1=2 001002 00000200"), std::string::npos) << bytes;
  // A blank separates name from unit, so blanks inside either are stored as underscores and turned
  // back when read.
  EXPECT_NE(bytes.find("00100200000200=Ist_Position m_m"), std::string::npos) << bytes;

  CParaListeDlg again(f.context());
  ASSERT_EQ(again.ReadTexts(), 0);
  ASSERT_NE(again.FindText(key), nullptr);
  EXPECT_EQ(again.FindText(key)->text, "Ist Position");
  EXPECT_EQ(again.FindText(key)->unit, "m m");
  EXPECT_EQ(again.FindText(key)->useCount, 2);
  // Releasing lowers the count from 2 to 1 and keeps the text; the second release brings it to 0
  // and removes it.
  again.ReleaseText(key);
  ASSERT_NE(again.FindText(key), nullptr);
  again.ReleaseText(key);
  EXPECT_EQ(again.FindText(key), nullptr);
}

TEST(DiagCatalogue, MissingLanguageTakesTheCatalogueNameAndRewritesTheFile) {
  DiagFolder f;
  // The file has a text for language e only, while the dialog works with d.
  suite::testing::writeCrLf(f.folder / kDgTxt,
                            "[Allg]\nName=dg.txt\nAnzT=1\n[TextNr]\nText1=1 001002 00000200\n"
                            "[e_Text]\n00100200000200=Actual bar\n");
  CParaListeDlg d(f.context());
  // Has to come before the texts are read, because the replacement name is taken from the
  // catalogue.
  ASSERT_EQ(d.ReadCatalogueEntries("PARA"), 0);
  ASSERT_EQ(d.ReadTexts(), 0);
  ASSERT_NE(d.FindText(Ref(0x10, 0x200, 2)), nullptr);
  EXPECT_EQ(d.FindText(Ref(0x10, 0x200, 2))->text, "Istposition   Achse 2");
  const std::string bytes = readBytes(f.folder / kDgTxt);
  EXPECT_NE(bytes.find("[d_Text]"), std::string::npos);
  // The three blanks of the catalogue name become three underscores.
  EXPECT_NE(bytes.find("00100200000200=Istposition___Achse_2 mm"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("00100200000200=Actual bar"), std::string::npos);  // other languages stay
}

TEST(DiagCatalogue, ResolveAndFillDescriptions) {
  DiagFolder f;
  CParaListeDlg d(f.context());
  ParamListe empty, list;
  list.append(Ref(0x12, 0x1005), {});
  list.append(Ref(0x10, 0x100, 1), {});
  ASSERT_EQ(d.FillDescriptions(empty, list, f.folder.path(), kDgIni, 1), FillResult::kOk);
  // 0x1005 lies 5 above the array start 0x1000, which gives the index in the name.
  EXPECT_EQ(list.descs[0].name, "R-Parameter   5");
  EXPECT_FALSE(list.descs[0].unit.has_value());
  EXPECT_EQ(list.descs[1].unit, "mm");
  EXPECT_EQ(list.descs[1].digits, 8);
  // Filling supplies names, units and formats but leaves the window positions unset.
  EXPECT_EQ(list.descs[1].at(kNameX), kUnset);

  ParamListe resolved;
  CParaListeDlg r(f.context());
  ASSERT_EQ(r.ResolveList(resolved, f.folder.path(), kDgIni, 1), ResolveResult::kOk);
  ASSERT_EQ(resolved.size(), 2u);
  EXPECT_EQ(resolved.descs[1].name, "Istposition   Achse 1");

  // A list entry without a text gives 4, an empty list and one message.
  platform::profile::writeString(f.folder / kDgTxt, "Allg", "AnzT", "1");
  RecordingSink sink;
  ParamListe again;
  EXPECT_EQ(CParaListeDlg(f.context()).ResolveList(again, f.folder.path(), kDgIni, 1),
            ResolveResult::kNoText);
  EXPECT_TRUE(again.empty());
  EXPECT_EQ(sink.ids, std::vector<int>{DiagText::kReadFailed});
}

TEST(DiagCatalogue, CatalogueNamesAndUserTextsSwap) {
  DiagFolder f;
  ParamListe list;
  list.append(Ref(0x11, 0x1234), {});
  CParaListeDlg d(f.context());
  ASSERT_EQ(d.ReadTexts(), 0);
  d.AddTextUse(list.refs[0], "Druck soll", std::string("MPa"));
  ASSERT_EQ(d.WriteTexts(), 0);
  // Replaces name and unit in the list only. The user text stays in the dialog, which is why it
  // can be applied again below without reading the file.
  ASSERT_EQ(d.ApplyCatalogueNames(list, "DGPR"), 0);
  EXPECT_EQ(list.descs[0].name, "Sollwert");
  EXPECT_EQ(list.descs[0].unit, "bar");
  ASSERT_EQ(d.ApplyUserTexts(list), 0);
  EXPECT_EQ(list.descs[0].name, "Druck soll");
  EXPECT_EQ(list.descs[0].unit, "MPa");
  list.append(Ref(0x11, 0x9999), {});
  // The added number 0x9999 is in no catalogue entry, and the call reports that with 4.
  EXPECT_EQ(d.ApplyCatalogueNames(list, "DGPR"), 4);
  EXPECT_EQ(d.GetParamAttribute(Ref(0x12, 0x1001)), 1);
  // 0x2001 lies outside the array, so -1 stands for an unknown parameter.
  EXPECT_EQ(d.GetParamAttribute(Ref(0x12, 0x2001)), -1);
}

TEST(DiagCatalogue, DawList) {
  DiagFolder f;
  ParamListe list;
  ASSERT_EQ(CParaListeDlg(f.context()).ReadDawList(list), 0);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.refs[0].identifier, 0x11u);
  EXPECT_EQ(list.refs[0].number, 0x1234u);
  EXPECT_EQ(list.refs[0].axis, -1);
  EXPECT_EQ(list.descs[1].name, "Druck");
  EXPECT_EQ(list.descs[1].decimals, 1);

  // Announces three entries where the section describes two, so reading fails at the third.
  platform::profile::writeString(f.folder / "d_diagnose.def", "DAW", "Anza", "3");
  RecordingSink sink;
  EXPECT_EQ(CParaListeDlg(f.context()).ReadDawList(list), 1);
  // The list held two entries from the first call; a failed read clears them as well.
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(sink.ids, std::vector<int>{DiagText::kReadFailed});
}

}  // namespace
}  // namespace masks::diag
