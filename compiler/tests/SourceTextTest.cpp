/*
 * Runs the preprocessing steps of CSourceText on small program texts and compares the whole line
 * table, numbers included, with the expected one. The steps edit the text in place, so a test
 * calls them in sequence on one src and each works on what the previous one left. Steps that find
 * faults in the text add them to errors and set flags in options, both of which the fixture builds
 * afresh for each test. Files from the data folder cover the full sample module, the size ceiling
 * and the failed read.
 */
#include "compiler/core/CErrorList.h"
#include "compiler/core/COptionSet.h"
#include "compiler/core/CSourceText.h"
#include "compiler/core/Exceptions.h"
#include "compiler/tests/TestMessages.h"

#include <gtest/gtest.h>

#include <sstream>

namespace compiler {
namespace {

const std::string kSourceData = SUITE_TEST_DATA_DIR;

// "number: text" for every line of the table.
std::string lineTable(const CSourceText& src) {
  std::ostringstream out;
  for (std::size_t k = 0; k < src.count(); ++k) out << src.lineNumber(k) << ": " << src.line(k) << "\n";
  return out.str();
}

class SourceTextTest : public ::testing::Test {
 protected:
  CSourceText src{messages};
  Messages messages;
  CErrorList errors;
  COptionSet options;
};

TEST_F(SourceTextTest, ReadingDropsTrailingEmptyLines) {
  // An empty line in front keeps its number 1, and a text with no bytes or only line ends still
  // gives one empty line.
  const struct {
    const char* bytes;
    const char* table;
  } cases[] = {
      {"G01\nM02\n\n\n\n", "1: G01\n2: M02\n"},
      {"G01\nM02", "1: G01\n2: M02\n"},
      {"", "1: \n"},
      {"\n\n", "1: \n"},
      {"\nG01\n", "1: \n2: G01\n"},
  };
  for (const auto& c : cases) {
    src.SetText(c.bytes);
    EXPECT_EQ(lineTable(src), c.table) << c.bytes;
  }
}

TEST_F(SourceTextTest, BlankNormalisationCaseAndComments) {
  src.SetText("  G01\t\tX10  \n\t \ng01 x=\xe4 ; go\n* whole line\nG02 X;;\n");
  src.ncMod();
  EXPECT_EQ(lineTable(src), "1: G01 X10\n2: \n3: g01 x=\xe4 ; go\n4: * whole line\n5: G02 X;;\n");
  src.ncUpper();
  src.ncComdel("*", ";");
  // Cutting at the semicolon also takes the blank before it, and a whole comment line stays in the
  // table as an empty one. ncUpper leaves the byte E4 as it is.
  EXPECT_EQ(lineTable(src), "1: G01 X10\n2: \n3: G01 X=\xe4\n4: \n5: G02 X\n");
  src.ncDellzeile();
  EXPECT_EQ(lineTable(src), "1: G01 X10\n3: G01 X=\xe4\n5: G02 X\n");
}

TEST_F(SourceTextTest, DefinesExpandInLaterLinesAtNameBoundaries) {
  src.SetText(
      "G01 X=LEN\nDEFINE LEN 100\nG01 X=LEN\nG01 X=LENGTH\nG01 X=LEN_2 Y=(LEN)\n"
      "DEFINE WIDE LEN+LEN\nG01 X=WIDE\nDEFINE LEN\nDEFINEX 1\nDEFINE  =3\nDEFINE A= 3\n");
  src.preDef("DEFINE", errors, options);
  EXPECT_EQ(lineTable(src),
            "1: G01 X=LEN\n3: G01 X=100\n4: G01 X=LENGTH\n5: G01 X=LEN_2 Y=(100)\n7: G01 X=LEN+LEN\n");
  ASSERT_EQ(errors.raw().size(), 4u);
  const struct {
    int message;
    int line;
    std::size_t column;
  } expected[] = {{299, 8, 10}, {276, 9, 6}, {297, 10, 8}, {298, 11, 8}};
  for (std::size_t i = 0; i < 4; ++i) {
    const RawError& e = errors.raw()[i];
    EXPECT_EQ(e.message, expected[i].message);
    EXPECT_EQ(e.line, expected[i].line);
    // Positions are buffer offsets; the line starts right after a NUL.
    const std::size_t lineStart = src.buffer().rfind('\0', e.position - 1) + 1;
    // With no NUL before the position, rfind gives npos and adding 1 wraps to 0, the start of the
    // buffer.
    EXPECT_EQ(e.position - lineStart, expected[i].column) << e.message;
  }
  EXPECT_TRUE(options.parseError);
  EXPECT_FALSE(options.linkError);
}

// Each define of the chain names the next sixty times: expanded in turn, one
// line would reach billions of bytes.
TEST_F(SourceTextTest, DefineChainPastTheCeilingIsOutOfMemory) {
  src.Read(kSourceData + "/nc/define_chain_past_ceiling.ncp");
  std::string text;
  try {
    src.preDef("DEFINE", errors, options);
  } catch (const CCompilerException& e) {
    text = e.description();
  }
  // Without an exception the text is still empty, so this check fails then as well.
  EXPECT_NE(text.find("(228)"), std::string::npos) << text;

  // The same src works again after the exception. A becomes B B, then each B becomes C C, which
  // makes four.
  src.SetText("DEFINE A B B\nDEFINE B C C\nA\n");
  src.preDef("DEFINE", errors, options);
  EXPECT_EQ(lineTable(src), "3: C C C C\n");  // chains below the ceiling still expand
}

TEST_F(SourceTextTest, DeclarationLinesOnlyBeforeOtherContent) {
  src.SetText("\n/A\n/B\nG01\n/C\n");
  src.kvxDelVerein(errors, options);
  EXPECT_EQ(lineTable(src), "1: \n2: /A\n3: /B\n4: G01\n5: \n");
  ASSERT_EQ(errors.raw().size(), 1u);
  EXPECT_EQ(errors.raw()[0].message, 303);
  EXPECT_EQ(errors.raw()[0].line, 5);
  EXPECT_TRUE(options.linkError);
}

// The steps in the order our dialect's table names them, on a sample module.
TEST_F(SourceTextTest, SampleModuleGivesTheExpectedLineTable) {
  src.Read(kSourceData + "/nc/SAMPLE_MODULE.NCP");
  src.ncMod();
  src.ncUpper();
  src.ncComdel("*", ";");
  // Comes after ncComdel so that lines holding only a comment, empty by now, are dropped too.
  src.ncDellzeile();
  src.kvxDelVerein(errors, options);
  src.preDef("DEFINE", errors, options);
  EXPECT_EQ(lineTable(src), test::readBytes(kSourceData + "/nc/sample_module.lines"));
  EXPECT_TRUE(errors.raw().empty());
}

// A failed read leaves the last text whole; each read gives its own file's
// lines, whatever a longer or shorter text before it held.
TEST_F(SourceTextTest, ReadReplacesTheTextOnlyWhenItSucceeds) {
  src.Read(kSourceData + "/nc/SAMPLE_MODULE.NCP");
  const std::string sample = lineTable(src);
  EXPECT_THROW(src.Read(kSourceData + "/nc/no_such_module.ncp"), CAtlFileException);
  EXPECT_EQ(lineTable(src), sample);
  src.Read(kSourceData + "/nc/define_chain_past_ceiling.ncp");
  const std::string shorter = lineTable(src);
  // If both files gave the same table, the checks below could not tell which one was read.
  EXPECT_NE(shorter, sample);
  src.Read(kSourceData + "/nc/SAMPLE_MODULE.NCP");
  EXPECT_EQ(lineTable(src), sample);
  src.Read(kSourceData + "/nc/define_chain_past_ceiling.ncp");
  EXPECT_EQ(lineTable(src), shorter);
}

TEST(PreprocessingSteps, NamesAndIndexes) {
  EXPECT_EQ(preprocessingStepIndex("/p"), 9);
  EXPECT_EQ(preprocessingStepIndex("pre_def"), 17);
  EXPECT_EQ(preprocessingStepIndex("nc_mod"), 10);
  EXPECT_EQ(preprocessingStepIndex("nc_MOD"), -1);
  EXPECT_STREQ(preprocessingStepName(14), "kvx_del_verein");
  EXPECT_EQ(preprocessingStepName(18), nullptr);
}

}  // namespace
}  // namespace compiler
