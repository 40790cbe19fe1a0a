// A module of our dialect run through preprocessing, the parser, the
// post-parse steps and the final steps as its table names them.

#include "compiler/core/CCodeGenerator.h"
#include "compiler/core/CErrorList.h"
#include "compiler/core/CLineParser.h"
#include "compiler/core/COptionSet.h"
#include "compiler/core/CSourceText.h"
#include "compiler/core/CSyntaxTable.h"
#include "compiler/core/CSyntaxTableBuilder.h"
#include "compiler/core/CompileSteps.h"
#include "compiler/core/RParamDefText.h"
#include "compiler/tests/TestMessages.h"
#include "iflib/codec/Codec.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace compiler {
namespace {

using Bytes = std::vector<std::uint8_t>;
// The trailing slash is needed because file names are appended to this string directly.
const std::string kDialect = std::string(SUITE_SOURCE_DIR) + "/compiler/tests/data/dialect/";
constexpr std::size_t kMinCodeFile = 8;
// The test also demands a multiple of 8, so the longest file that can pass is 74896 characters (8
// * 9362).
constexpr std::size_t kMaxCodeFile = 74903;  // what the controller takes

// Hex bytes after "offset:" on each line, "#" to the line end a comment.
Bytes readHexdump(const std::string& text) {
  Bytes out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // The comment goes first, so a colon inside it can't pass for the one after the offset.
    // Without a "#", find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    const auto colon = line.find(':');
    // Blank and comment-only lines end here. Of "0010: 4E 0A # end" the bytes 4E and 0A are kept;
    // the offset itself is not checked against the count so far.
    if (colon == std::string::npos) continue;
    std::istringstream bytes(line.substr(colon + 1));
    for (std::string b; bytes >> b;) out.push_back(static_cast<std::uint8_t>(std::stoul(b, nullptr, 16)));
  }
  return out;
}

// Members are built in the order they are declared, so messages_ stands before the objects that
// are handed it, and parser comes last because it is handed table, gen, errors and options.
class DialectCompileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table.LoadImage(builder.BuildImage(suite::testing::readBytes(kDialect + "def.txt")));
    gen.setRParamText(rParamText);
  }

  // The table loaded in SetUp decides which steps run and in what order; a step name that is
  // refused fails the test. ASSERT_TRUE leaves only this function, so the test body still runs its
  // own checks after such a failure.
  void compile(const std::string& module) {
    gen.reset();
    gen.setModulePath(module);
    src.Read(module);
    PreprocessingTargets targets{src, gen, table, errors, options};
    for (int i = 0; i < table.listCount(CSyntaxTable::kPreprocessing); ++i)
      ASSERT_TRUE(runPreprocessingStep(table.listName(CSyntaxTable::kPreprocessing, i), targets));
    parser.parseModule(src, 0);
    for (int i = 0; i < table.listCount(CSyntaxTable::kPostParse); ++i) {
      // The post-parse steps take the parser's keyword, so they can't run ahead of parseModule.
      ASSERT_TRUE(gen.runPostParseStep(table.listName(CSyntaxTable::kPostParse, i), parser.keyword()));
      gen.commit();
    }
    gen.resolveLocal();
    for (int i = 0; i < table.listCount(CSyntaxTable::kFinal); ++i) {
      ASSERT_TRUE(gen.runFinalStep(table.listName(CSyntaxTable::kFinal, i), module));
      gen.commit();
    }
  }

  test::TestMessageSource source;
  Messages messages_{&source};
  COptionSet options;
  CErrorList errors;
  RParamDefText rParamText;
  CCodeGenerator gen{messages_, options, errors};
  CSyntaxTable table{messages_};
  CSyntaxTableBuilder builder{messages_};
  CSourceText src{messages_};
  CLineParser parser{messages_, table, gen, errors, options};
};

TEST_F(DialectCompileTest, GoldenModuleGivesTheHandWorkedCode) {
  suite::testing::TempFolder dir("compiler-golden");
  // The compile works on a copy, so what it writes beside the module stays out of the source tree.
  suite::testing::copyTree(kDialect, dir.path());
  options.crossRefWanted = true;
  compile(dir / "golden_module.ncp");
  // The raw records are still there because convert() is not called here; listing them shows which
  // message and line broke the compile.
  for (const RawError& e : errors.raw()) ADD_FAILURE() << "message " << e.message << " on line " << e.line;
  EXPECT_FALSE(options.anyError());

  const Bytes golden = readHexdump(suite::testing::readBytes(kDialect + "golden_module.hex"));
  EXPECT_EQ(gen.committedCode(), golden);
  EXPECT_EQ(rParamText.text(), "2 V3 R005 1 R010 2 ");
  EXPECT_EQ(gen.crossRefLines(CCodeGenerator::CrossRefKind::kRParams),
            (std::vector<std::string>{"R005 : X6", "R010 : X7"}));
  EXPECT_EQ(gen.crossRefLines(CCodeGenerator::CrossRefKind::kVariables),
            (std::vector<std::string>{"B01 : X8", "B03 : X25", "C02 : X9"}));

  // The code file decodes through the interface libraries' armour to the
  // same bytes, and its length is one the controller takes.
  const std::string file = suite::testing::readBytes(dir / "golden_module.COD");
  EXPECT_EQ(file.size() % 8, 0u);
  EXPECT_GE(file.size(), kMinCodeFile);
  EXPECT_LE(file.size(), kMaxCodeFile);
  // Eight characters carry seven bytes, so 16 characters need room for 14. The buffer is not
  // trimmed afterwards, so the last comparison holds only if the golden code fills whole groups of
  // seven.
  Bytes decoded(file.size() / 8 * 7);
  ASSERT_EQ(iflib::codec::armourDecode(file, decoded.data()), golden.size());
  EXPECT_EQ(decoded, golden);
}

}  // namespace
}  // namespace compiler
