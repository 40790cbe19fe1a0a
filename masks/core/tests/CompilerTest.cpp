// The definition compiler: one broken control file per error code, the rules
// of names, styles, ids and combo entries, pictures, and the cross reference.

#include <gtest/gtest.h>

#include "masks/core/tests/MaskTestSupport.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace masks::testing {
namespace {

// Writes small definition trees into a temporary folder, compiles them and checks the return code,
// the reported error place, the windows and controls built, the value maps and the cross reference
// files. The fixture supplies a valid fwind.ini with one window, so a failure code comes from the
// control file that window names. One list object serves a whole test, so loops that compile
// repeatedly empty it first. The cross reference is written from the compiled windows and
// therefore needs a successful compile before it.
const std::string kData = SUITE_TEST_DATA_DIR;

class CompilerTest : public ::testing::Test {
 protected:
  // The list was already given the address of texts when the members were built, and the strings
  // arrive only here. They must be set before the first compile, because titles and combo texts
  // such as "Eins Zwei" and "Drei" are made from them.
  void SetUp() override { texts.SetTexts({"Eins", "Zwei", "Drei"}); }
  // A definition file with one window whose control file is controlFile.
  std::string oneWindow(const std::string& controlFile, const std::string& extra = "") {
    // Every key of the window section is valid, which leaves the control file as the only source
    // of an error code.
    suite::testing::writeCrLf(dir / "fwind.ini",
                              "[Allgemein]\nName=fwind.ini\nAnzF=1\n[Fenster1]\nNummer=7\n"
                              "Name=TI_1\nGroe=0 0 300 200\nFarb=1,2,3\nHeID=9\nDatP=" +
                                  controlFile + "\n" + extra);
    return dir.path() + "/";
  }
  // Copies the fixture byte for byte, keeping its name, since the compiler compares the Name entry
  // with the file name. The definition file is written while the arguments are evaluated, so both
  // files exist when the compile starts.
  int compileFixture(const std::string& name) {
    suite::testing::writeBytes(dir / name, suite::testing::readBytes(kData + "/compile/" + name));
    return list.CompileDefinitions(oneWindow(name), "fwind.ini");
  }

  // Collects the reported message ids and texts for the whole test. The picture test expects
  // exactly one id, so a further message on the way would fail it.
  RecordingSink sink;
  suite::testing::TempFolder dir{"masks-compile"};
  std::vector<CParamDefTabelle> tables = SampleTables();
  CTextTabelle texts;
  // Must stay below dir, tables and texts: members are built in declaration order, and this
  // initializer uses all three. The 3 matches the value maps 0 to 2 read further down.
  CFensterliste list{3, dir.path() + "/", tables.data(), &texts};
};

TEST_F(CompilerTest, EachBrokenControlFileGivesItsCode) {
  // Several causes share a code: 18 stands for four different style faults here, and 3 for three.
  // The file name in the failure message tells them apart.
  struct Case {
    const char* file;
    int code;
  } const cases[] = {
      {"name_differs.ini", 2},
      {"mdat_one_number.ini", 3},
      {"parameter_undefined.ini", 3},
      {"action_parameter_undefined.ini", 3},
      {"unknown_kind.ini", 4},
      {"too_many_controls.ini", 5},
      {"rect_three_numbers.ini", 6},
      {"term_four_fields.ini", 7},
      {"term_parameter_undefined.ini", 8},
      {"term_unknown_operator.ini", 9},
      {"term_bit_test_on_string.ini", 9},
      {"term_unknown_link.ini", 10},
      {"event_of_another_kind.ini", 11},
      {"then_unknown_action.ini", 12},
      {"next_step_beyond_steps.ini", 13},
      {"else_part_missing.ini", 14},
      {"combo_entry_one_field.ini", 16},
      {"combo_value_above_maximum.ini", 17},
      {"combo_style_empty.ini", 18},
      {"style_with_blanks.ini", 18},
      {"style_key_missing.ini", 18},
      {"bitmap_style_not_for_bitmaps.ini", 18},
      {"edit_style_empty.ini", 19},
      {"edit_without_parameter.ini", 20},
      {"static_text_empty.ini", 22},
      {"button_style_empty.ini", 24},
      {"button_text_empty.ini", 25},
      {"colour_two_numbers.ini", 27},
      {"help_id_not_a_number.ini", 28},
      {"bitmap_style_empty.ini", 35},
      {"bitmap_text_empty.ini", 36},
      {"term_value_unreadable.ini", 40},
      {"writing_action_on_string.ini", 41},
      {"combo_parameter_undefined.ini", 101},
  };
  for (const Case& c : cases) {
    // Without this, windows and error details of the previous file would still be in the list when
    // the next one compiles.
    list.RemoveAll();
    EXPECT_EQ(compileFixture(c.file), c.code) << c.file;
    // The document reports the control file and section with the code.
    EXPECT_EQ(list.GetErrorFile(), dir / c.file) << c.file;
    // Codes 2 and 5 concern the control file as a whole and name no section. The other fixtures
    // must carry their fault in the first control, or the section would not be Par1.
    EXPECT_EQ(list.GetErrorSection(), c.code == 5 || c.code == 2 ? "" : "Par1") << c.file;
  }
}

TEST_F(CompilerTest, DefinitionFileErrorsGiveOne) {
  // A valid control file with no controls, so the codes below can only come from the definition
  // file.
  suite::testing::writeCrLf(dir / "leer.ini", "[Allgemein]\nName=leer.ini\nAnzP=0\n");
  EXPECT_EQ(list.CompileDefinitions(dir.path() + "/", "missing.ini"), 1);
  const std::string good = "Groe=0 0 1 1\nFarb=1,2,3\nHeID=1\n";
  struct Case {
    const char* name;
    std::string general, window;
    int code;
  } const cases[] = {
      {"name in another case", "Name=FWIND.INI\nAnzF=1\n", "Name=x\n" + good, 0},
      {"no window", "Name=fwind.ini\nAnzF=0\n", "Name=x\n" + good, 1},
      {"name differs", "Name=fwind2.ini\nAnzF=1\n", "Name=x\n" + good, 1},
      {"window name empty", "Name=fwind.ini\nAnzF=1\n", "Name=\n" + good, 1},
      {"rectangle of three", "Name=fwind.ini\nAnzF=1\n", "Name=x\nGroe=0 0 1\nFarb=1,2,3\nHeID=1\n", 1},
      {"colour of two", "Name=fwind.ini\nAnzF=1\n", "Name=x\nGroe=0 0 1 1\nFarb=1,2\nHeID=1\n", 1},
      {"help id missing", "Name=fwind.ini\nAnzF=1\n", "Name=x\nGroe=0 0 1 1\nFarb=1,2,3\n", 1},
  };
  for (const Case& c : cases) {
    list.RemoveAll();
    // The file is rewritten for each case. DatP comes last and is the same in all of them, so only
    // the general and window parts vary.
    suite::testing::writeCrLf(dir / "fwind.ini",
                              "[Allgemein]\n" + c.general + "[Fenster1]\n" + c.window + "DatP=leer.ini\n");
    EXPECT_EQ(list.CompileDefinitions(dir.path() + "/", "fwind.ini"), c.code) << c.name;
  }
  // A window without Name is called "Leer"; one whose reading failed stays in the list.
  EXPECT_EQ(list.windows().size(), 1u);
  // A control file outside the controller folder is refused like a missing one.
  list.RemoveAll();
  // The file itself holds a single backslash. The code is the same 2 that a control file with a
  // differing Name gives.
  EXPECT_EQ(list.CompileDefinitions(oneWindow("..\\outside.ini"), "fwind.ini"), 2);
}

TEST_F(CompilerTest, CompilesWindowsControlsAndMaps) {
  suite::testing::copyTree(kData + "/crossref", dir.path());
  // A fatal check, because the lines below index into the window list and would read past its end
  // after a failed compile.
  ASSERT_EQ(list.CompileDefinitions(dir.path() + "/", "fwind.ini"), 0);
  ASSERT_EQ(list.windows().size(), 3u);
  const FensterEintrag& w1 = *list.windows()[0];
  EXPECT_EQ(w1.number, 11);
  EXPECT_EQ(w1.title, "Eins Zwei");
  EXPECT_EQ(w1.colour, rgb(192, 192, 192));
  EXPECT_EQ(w1.controlFile, "achse.ini");
  EXPECT_EQ(list.windows()[1]->number, 2);  // no Nummer: the running number
  EXPECT_TRUE(list.windows()[2]->controls.empty());
  std::vector<int> ids;
  for (const ControlEintrag& c : w1.controls) ids.push_back(c.id);
  // Controls with id -1 use up no number: the others count on from 100, so the fourth control gets
  // 101 and not 103.
  EXPECT_EQ(ids, (std::vector<int>{-1, 100, -1, 101}));
  EXPECT_EQ(w1.controls[0].text, "P3: mm");
  EXPECT_EQ(w1.controls[1].style, Style::WS_CHILD | Style::WS_VISIBLE | Style::WS_BORDER);
  EXPECT_EQ(w1.controls[3].events.at(0).actions.at(0).then.name, "SetzeWertMdatum");
  const ControlEintrag& combo = list.windows()[1]->controls[0];
  ASSERT_EQ(combo.combo.size(), 2u);
  EXPECT_EQ(combo.combo[0].text, "Drei");
  EXPECT_EQ(combo.combo[0].definition, "TI_3");
  EXPECT_EQ(combo.combo[1].text, "sieben Stueck");
  EXPECT_EQ(combo.combo[1].value.GetDouble(), 7.0);
  const ValueMaps& maps = *list.GetValueMaps();
  // A set keeps each parameter once, although two windows use 3. Parameter 1 is in the map but has
  // no line in the cross reference of the next test, so the two outputs do not hold the same
  // parameters.
  EXPECT_EQ(maps[0], (std::set<std::uint16_t>{1, 3, 30}));
  EXPECT_EQ(maps[1], (std::set<std::uint16_t>{2}));
  EXPECT_TRUE(maps[2].empty());
}

TEST_F(CompilerTest, CrossReferenceListsEachUseInWindowOrder) {
  suite::testing::copyTree(kData + "/crossref", dir.path());
  ASSERT_EQ(list.CompileDefinitions(dir.path() + "/", "fwind.ini"), 0);
  ASSERT_EQ(list.WriteCrossReference(), 0);
  // Compared byte for byte, including padding and CRLF. The first four columns are 4, 4, 10 and 16
  // characters wide. Lines go by parameter number first; within parameter 3, window 11 precedes
  // window 2 because it comes first in the list, not because of its number.
  const std::string expected =
      "Nr  ID  Contr.typ Dateiname       Parametername                  \r\n"
      "\r\n"
      "3   11  EDIT      achse.ini       Eins Zwei                     \r\n"
      "3   2   COMBOBOX  grund.ini       Zweites Fenster               \r\n"
      "30  2   EDIT      grund.ini       Zweites Fenster               \r\n";
  EXPECT_EQ(suite::testing::readBytes(dir / "CrossRefListe_Achse0.txt"), expected);
  // An axis without any use still gets its file, with the heading and the blank line only. This
  // agrees with the empty third value map.
  EXPECT_EQ(suite::testing::readBytes(dir / "CrossRefListe_Achse2.txt"),
            "Nr  ID  Contr.typ Dateiname       Parametername                  \r\n\r\n");
}

TEST_F(CompilerTest, AMissingPictureIsReportedAndTheCompileGoesOn) {
  suite::testing::writeCrLf(dir / "bild.ini",
                            "[Allgemein]\nName=bild.ini\nAnzP=2\n[Par1]\nGroe=0 0 10 10\nFarb=0,0,0\nHeID=0\n"
                            "Mdat=-1 -1\nTypC=BITMAP\nStyl=SS_BITMAP|WS_VISIBLE\nText=fehlt.bmp\n[Par2]\n"
                            "Groe=0 0 10 10\nFarb=0,0,0\nHeID=0\nMdat=-1 -1\nTypC=BITMAP\nStyl=SS_BITMAP\n"
                            "Text=bilder\\klein.bmp\n");
  // The letters BM and 60 zero bytes, 62 in all, are enough for the picture to count as valid. The
  // control file names it with a backslash, which must be found as a subfolder.
  suite::testing::writeBytes(dir / "bilder/klein.bmp", "BM" + std::string(60, '\0'));
  ASSERT_EQ(list.CompileDefinitions(oneWindow("bild.ini"), "fwind.ini"), 0);
  const auto& controls = list.windows()[0]->controls;
  // A control whose picture is missing still owns a picture object, so it can be asked without a
  // null check.
  EXPECT_FALSE(controls[0].picture->IsValid());
  EXPECT_TRUE(controls[1].picture->IsValid());
  EXPECT_EQ(controls[1].picture->name(), "klein.bmp");
  ASSERT_EQ(sink.ids, (std::vector<int>{16158}));
  // The message gives the full path, built from the controller folder and the Text entry.
  EXPECT_NE(sink.shown[0].find("picture " + dir.path() + "/fehlt.bmp"), std::string::npos);
}

}  // namespace
}  // namespace masks::testing
