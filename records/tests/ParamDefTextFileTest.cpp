/*
 * Covers the language text file that belongs to a definition file. TextFilePath builds its name,
 * LoadTextFile puts its texts over those of the table, and ExportTextFile writes them out. The
 * file starts with the index of the last entry, followed by four lines per entry: parameter
 * number, description, short text and controller text. Each number is looked up in the table, so
 * the definition has to be loaded first. Entries take effect one by one, and a failure keeps those
 * before it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestData.h"
#include "records/CParamDefTabelle.h"
#include "records/ParamDefConstants.h"

using suite::testing::dataFile;
using suite::testing::readBytes;
using suite::testing::TempFolder;
using suite::testing::writeBytes;

TEST(ParamDefTextFile, NameRule) {
  struct Case {
    const char* definition;
    int result;
    const char* text;
  };
  // The extension decides, whatever its case: md gives txm and fhr gives txf. The prefix goes
  // before the file name, whose capitals stay, and backslashes become slashes. In the last row the
  // dot belongs to a folder, so there is no extension and the result is -1.
  const Case cases[] = {
      {"/c/ctrl/1k4.md", 0, "/c/ctrl/e_1k4.txm"},
      {"/c/ctrl/1K4.MD", 0, "/c/ctrl/e_1K4.txm"},
      {"/c/ctrl/xk4.Fhr", 0, "/c/ctrl/e_xk4.txf"},
      {"1k4.fhr", 0, "e_1k4.txf"},
      {"c:\\ctrl\\1k4.md", 0, "c:/ctrl/e_1k4.txm"},
      {"/c/ctrl/1k4.ini", -1, ""},
      {"/c/ver.5/noext", -1, ""},
  };
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(CParamDefTabelle::TextFilePath(c.definition, "e_", text), c.result) << c.definition;
    if (c.result == 0) {
      EXPECT_EQ(text, c.text) << c.definition;
    }
  }
}

TEST(ParamDefTextFile, LoadCutsTextsAndSkipsBlankLines) {
  TempFolder dir;
  // The definition path names the extension in capitals; the text file is found anyway.
  const std::string definition = dir.put("FIVE.MD", readBytes(dataFile("new_layout_five_records.md")));
  // The name rule gives d_FIVE.txm for this definition while the file is d_five.txm, so finding it
  // has to ignore case.
  dir.put("d_five.txm", readBytes(dataFile("d_new_layout_five_records.txm")));
  CParamDefTabelle table;
  ASSERT_EQ(table.Load(definition), 0);
  ASSERT_EQ(table.LoadTextFile(definition, "d_"), 0);
  const ParamDefEintrag* speed = table.Find(31);
  EXPECT_STREQ(speed->text, "Maximalgeschwindigkeit der Achse in Mill");  // 60 characters -> 40
  EXPECT_STREQ(speed->shortText, "Geschw. m");                            // 12 -> 9
  EXPECT_STREQ(speed->controllerText, "VMAX");
  EXPECT_STREQ(table.Find(206)->text,
               "\xDC"
               "bersetzung");  // Windows-1252 bytes as they are
  EXPECT_STREQ(table.Find(7)->controllerText, "TOOL");
  EXPECT_EQ(table.LoadTextFile(definition, "e_"), paramdef::kTextCannotOpen);
  EXPECT_EQ(table.LoadTextFile(dir / "five.ini", "d_"), paramdef::kTextBadExtension);
}

TEST(ParamDefTextFile, LoadStopsAtBadEntries) {
  struct Case {
    const char* content;
    int result;
    const char* textOf31;  // entries before the failure stay applied
  };
  // A first line of 1 announces two entries, 2 announces three and -1 none. An entry applies only
  // once its four lines are complete, so the one cut off after Speed leaves the definition file's
  // text in place.
  const Case cases[] = {
      {"1\r\n31\r\nSpeed\r\nv\r\nV\r\n999\r\nX\r\nx\r\nX\r\n", paramdef::kTextUnknownNumber, "Speed"},
      {"1\r\n31\r\nSpeed\r\nv\r\nV\r\nabc\r\nX\r\nx\r\nX\r\n", paramdef::kTextNoNumber, "Speed"},
      {"2\r\n31\r\nSpeed\r\nv\r\nV\r\n", paramdef::kTextTruncated, "Speed"},
      {"0\r\n31\r\nSpeed\r\n", paramdef::kTextTruncated, "Maximalgeschwindigkeit"},
      {"-1\r\n31\r\nSpeed\r\nv\r\nV\r\n", 0, "Maximalgeschwindigkeit"},
  };
  TempFolder dir;
  const std::string definition = dir.put("five.md", readBytes(dataFile("new_layout_five_records.md")));
  for (const Case& c : cases) {
    writeBytes(dir / "e_five.txm", c.content);
    CParamDefTabelle table;
    ASSERT_EQ(table.Load(definition), 0);
    EXPECT_EQ(table.LoadTextFile(definition, "e_"), c.result) << c.content;
    EXPECT_STREQ(table.Find(31)->text, c.textOf31) << c.content;
  }
}

TEST(ParamDefTextFile, FilteredTableSkipsEntriesLeftOut) {
  TempFolder dir;
  const std::string definition = dir.put("five.md", readBytes(dataFile("new_layout_five_records.md")));
  writeBytes(dir / "e_five.txm",
             "2\r\n120\r\nName\r\nn\r\nN\r\n31\r\nSpeed\r\nv\r\nV\r\n7\r\nTool\r\nt\r\nT\r\n");
  const ParamNumberSet keep = {31, 7};
  CParamDefTabelle table;
  table.SetFilter(&keep);
  ASSERT_EQ(table.Load(definition), 0);
  // The filter leaves out 120, which is no error; its lines still have to be read over so that the
  // entries for 31 and 7 are found behind it.
  EXPECT_EQ(table.LoadTextFile(definition, "e_"), 0);
  EXPECT_STREQ(table.Find(31)->text, "Speed");
  EXPECT_STREQ(table.Find(7)->text, "Tool");

  // A number that the filter keeps but the file lacks is an error.
  const ParamNumberSet keepMissing = {31, 999};
  CParamDefTabelle other;
  other.SetFilter(&keepMissing);
  ASSERT_EQ(other.Load(definition), 0);
  writeBytes(dir / "e_five.txm", "0\r\n999\r\nX\r\nx\r\nX\r\n");
  EXPECT_EQ(other.LoadTextFile(definition, "e_"), paramdef::kTextUnknownNumber);
}

TEST(ParamDefTextFile, ExportAndReadBack) {
  TempFolder dir;
  const std::string definition = dir.put("five.md", readBytes(dataFile("new_layout_five_records.md")));
  CParamDefTabelle table;
  ASSERT_EQ(table.Load(definition), 0);
  ParamDefEintrag* speed = table.Find(31);
  const std::string longText = "Maximalgeschwindigkeit der Achse im Eilgang (Handbetrieb)";
  std::snprintf(speed->text, sizeof speed->text, "%s", longText.c_str());
  std::snprintf(speed->shortText, sizeof speed->shortText, "%s", "mm/s");
  std::snprintf(speed->controllerText, sizeof speed->controllerText, "%s", "VMAX EIL 16 CHAR");
  ASSERT_EQ(table.ExportTextFile(definition, "e_"), 0);
  const std::string written = readBytes(dir / "e_five.txm");
  // Five records give the last index 4, then come a blank line and the first parameter number.
  // Loading has to skip that blank line.
  EXPECT_EQ(written.substr(0, 9), "4\r\n\r\n31\r\n");
  EXPECT_NE(written.find(longText), std::string::npos);  // the description is written whole

  CParamDefTabelle back;
  ASSERT_EQ(back.Load(definition), 0);
  ASSERT_EQ(back.LoadTextFile(definition, "e_"), 0);
  // The export wrote all 57 characters and the load cuts them to 40, so a round trip shortens a
  // long description.
  EXPECT_EQ(std::string(back.Find(31)->text), longText.substr(0, 40));
  EXPECT_STREQ(back.Find(31)->shortText, "mm/s");
  EXPECT_STREQ(back.Find(31)->controllerText, "VMAX EIL 16 CHAR");
  // This record was not edited; its 16 characters come back with the dots that fill them up.
  EXPECT_STREQ(back.Find(120)->controllerText, "AXNAME..........");
  EXPECT_EQ(table.ExportTextFile(dir / "five.txt", "e_"), paramdef::kTextBadExtension);
  EXPECT_EQ(table.ExportTextFile(dir / "no_folder/five.md", "e_"), paramdef::kTextCannotOpen);
}
