/*
 * Reads syntax definition files into NcSyntaxDefinition and checks what is kept, what makes a read
 * fail and what is merely left empty. Most tests start from one sample file, read as it is or
 * altered in memory and passed to ReadBytes; the prefix d_ or e_ selects the German or English
 * texts. A successful read is final for its object, so a new object is used wherever another text
 * must really be parsed. The last test hands a definition to NcProgramCheck to see how it copes
 * with numbers that have no array element.
 */
#include "nc/core/NcSyntaxDefinition.h"

#include <gtest/gtest.h>

#include "nc/core/NcProgramCheck.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestData.h"

namespace {

using nc::NcSyntaxDefinition;
using suite::testing::readBytes;

// Expects bare line feeds: a text that already has CR LF would end up with a doubled CR.
std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

TEST(SyntaxDefinitionRead, SampleReadsEveryKey) {
  NcSyntaxDefinition d;
  ASSERT_EQ(d.Read(suite::testing::dataFile("sample.sdf"), "d_"), 1);
  EXPECT_EQ(d.nc_b, "_001G00_002G01_003G04_004JMP_005JSR_006IF_007DEFINE_008LET_020WAIT");
  EXPECT_EQ(d.nc_sb, "_016L_017/_990*");
  EXPECT_EQ(d.version, "") << "no version key: the file still reads completely";
  // The digits in nc_b are indexes into this array: _006IF belongs to nc_syntax[6] and _020WAIT to
  // nc_syntax[20], which is why there are 21 elements.
  ASSERT_EQ(d.nc_syntax.size(), 21u);
  EXPECT_EQ(d.nc_syntax[6], "IF@0@{E@|A@|M@}@/l 1 99 0@/.@/l 0 7 1@/");
  ASSERT_EQ(d.nc_SubString.size(), 7u);
  EXPECT_EQ(d.nc_SubString[5], "");
  EXPECT_EQ(d.nc_Kommentar, ";");
  EXPECT_EQ(d.ncRParamNrBereich, "0-999");
  EXPECT_EQ(d.ncFehlerTexte.front(), "Keine Fehler gefunden");
  EXPECT_EQ(d.ncParameterInfo.at(1), "\xA7G00\xA7 Eilgang") << "Windows-1252 bytes kept";
  ASSERT_EQ(d.ncBeschreibung.size(), 2u);
  EXPECT_EQ(d.ncBeschreibung[1], "G01: Vorschub mit der Geschwindigkeit F bis zur Position")
      << "three lines joined without backslashes and line ends";
  // The path does not exist, so the 1 can only come from the state of the object; the file is not
  // needed again once d is loaded.
  EXPECT_EQ(d.Read("/nonexistent.sdf", "d_"), 1) << "a second read returns at once";

  NcSyntaxDefinition english;
  ASSERT_EQ(english.ReadBytes(crlf(readBytes(suite::testing::dataFile("sample.sdf"))), "e_"), 1);
  EXPECT_EQ(english.ncFehlerTexte.front(), "No errors found") << "CR LF lines, English arrays";
  EXPECT_EQ(english.nc_syntax, d.nc_syntax);
}

TEST(SyntaxDefinitionRead, BrokenFilesFailTheRead) {
  const char* broken[] = {"key_after_blanks.sdf", "empty_line_in_array.sdf", "unterminated_value.sdf",
                          "unterminated_array.sdf", "missing_description_key.sdf"};
  for (const char* name : broken) {
    NcSyntaxDefinition d;
    EXPECT_EQ(d.Read(suite::testing::dataFile(name), "d_"), 0) << name;
    EXPECT_FALSE(d.loaded()) << name;
  }
  NcSyntaxDefinition missing;
  EXPECT_EQ(missing.Read(suite::testing::dataFile("missing.sdf"), "d_"), 0);
}

TEST(SyntaxDefinitionRead, VersionEmptiesThePatterns) {
  NcSyntaxDefinition d;
  ASSERT_EQ(d.Read(suite::testing::dataFile("with_version.sdf"), "d_"), 1);
  EXPECT_EQ(d.version, "5.22");
  // The read succeeds, yet the patterns are left empty, so a result of 1 alone does not mean that
  // nc_syntax can be indexed.
  EXPECT_TRUE(d.nc_syntax.empty());
  EXPECT_TRUE(d.nc_SubString.empty());
}

TEST(SyntaxDefinitionRead, MissingKeywordStringsAreNotFinal) {
  std::string text = readBytes(suite::testing::dataFile("sample.sdf"));
  // Both names have ten characters, so only the key is spoiled and the rest of the text keeps its
  // place.
  text.replace(text.find("char *nc_b"), 10, "char *xx_b");
  NcSyntaxDefinition d;
  EXPECT_EQ(d.ReadBytes(text, "d_"), 1);
  EXPECT_EQ(d.nc_b, "");
  EXPECT_EQ(d.nc_rb, "") << "skipped behind the failed key";
  EXPECT_EQ(d.nc_syntax.size(), 21u);
}

TEST(SyntaxDefinitionRead, LongLinesAreReadInPieces) {
  const std::string base = readBytes(suite::testing::dataFile("sample.sdf"));
  std::string text = base;
  text.insert(text.find("\"Syntaxfehler\""), "\"" + std::string(5000, 'A') + "\",\n");
  NcSyntaxDefinition d;
  EXPECT_EQ(d.ReadBytes(text, "d_"), 0) << "the first piece holds one quote and no backslash";

  // A value continued over pieces of 1021 characters is joined whole.
  text = base;
  // The opening quote, 1019 letters and a backslash fill the first piece: 1 + 1019 + 1 = 1021. The
  // second is 1020 + 1 = 1021, so each backslash falls on the last character of its piece.
  const std::string first(1019, 'B'), second(1020, 'B');
  text.insert(text.find("\"Syntaxfehler\""), "\"" + first + "\\" + second + "\\" + "C\",\n");
  NcSyntaxDefinition joined;
  ASSERT_EQ(joined.ReadBytes(text, "d_"), 1);
  EXPECT_EQ(joined.ncFehlerTexte.at(1), first + second + "C");
}

TEST(SyntaxDefinitionRead, NumbersBeyondTheArraysMatchNothing) {
  NcSyntaxDefinition d;
  ASSERT_EQ(d.Read(suite::testing::dataFile("keyword_numbers_beyond_arrays.sdf"), "d_"), 1);
  nc::NcProgramCheck check(d);
  EXPECT_EQ(check.CheckLine("FAR R1", 1), 0) << "keyword 500 has no pattern";
  // Element 20 is the pattern of WAIT. Its number 77 points beyond the arrays and has to end in
  // result 5, not in an access outside them; the loop below does the same for other pattern
  // letters and for negative numbers.
  d.nc_syntax[20] = "WAIT@0@A77_";
  EXPECT_EQ(check.CheckLine("WAIT X", 1), 5);
  for (const char* pattern : {"WAIT@0@p88_", "WAIT@0@v99_", "WAIT@0@T0_55_66_0_", "WAIT@0@T-1_-1_-1_0_"}) {
    d.nc_syntax[20] = pattern;
    EXPECT_EQ(check.CheckLine("WAIT R1", 1), 5) << pattern;
  }
}

}  // namespace
