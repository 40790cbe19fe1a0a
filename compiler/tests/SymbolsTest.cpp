#include "compiler/core/CCodeGenerator.h"
#include "compiler/core/CErrorList.h"
#include "compiler/core/COptionSet.h"
#include "compiler/core/Exceptions.h"
#include "compiler/core/RParamDefText.h"
#include "compiler/tests/TestMessages.h"

#include <gtest/gtest.h>

namespace compiler {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = CCodeGenerator::CrossRefKind;
const std::string kRParams = std::string(SUITE_SOURCE_DIR) + "/compiler/tests/data/rparams/";

class SymbolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gen.reset();
    gen.setRParamText(engineText);
  }
  ActionContext& line(int number, std::string text = {}) {
    text_ = std::move(text);
    ctx = ActionContext{};
    ctx.lineNumber = number;
    ctx.lineStart = text_.data();
    ctx.input = text_.data() + text_.size();
    ctx.mark = text_.data();
    return ctx;
  }
  // Action n with integer x and type t; labels and jumps read the line.
  bool act(int n, long x = 0, int t = 0) {
    if (n == 0 || n == 1) ctx.input = ctx.lineStart;
    ctx.x = x;
    ctx.t = t;
    return gen.action(n, ctx);
  }
  std::vector<int> messages() const { return test::messageNumbers(errors); }
  std::string exceptionText(auto&& f) {
    try {
      f();
    } catch (const CCompilerException& e) {
      return e.description();
    }
    return {};
  }
  Bytes code() {
    gen.commit();
    return gen.committedCode();
  }

  test::TestMessageSource source;
  Messages messages_{&source};
  COptionSet options;
  CErrorList errors;
  RParamDefText engineText;
  CCodeGenerator gen{messages_, options, errors};
  ActionContext ctx;
  std::string text_;
};

TEST_F(SymbolsTest, TypeConflictsOnlyForRParameters) {
  line(3);
  ASSERT_TRUE(act(4, 5, 1));
  ASSERT_TRUE(act(23, 1, 1));
  line(4);
  ASSERT_TRUE(act(4, 5, 0));  // no type: no conflict
  ASSERT_TRUE(act(4, 5, 2));
  ASSERT_TRUE(act(23, 1, 2));
  ASSERT_TRUE(act(24, 2, 2));
  EXPECT_EQ(messages(), std::vector<int>{269});
  EXPECT_EQ(errors.raw()[0].subject, "R005");
  EXPECT_EQ(errors.raw()[0].line, 4);
  EXPECT_FALSE(options.linkError);  // numbering sets it
  gen.setModulePath(kRParams + "hand_made_r001_r010.ncp");
  gen.rparOffset();
  EXPECT_TRUE(options.linkError);
}

// File entries R001 and R010 made by hand, a program using R005 and R010:
// the list is R001, R005, R010.
TEST_F(SymbolsTest, RParametersAreNumberedAgainstTheFile) {
  gen.setModulePath(kRParams + "hand_made_r001_r010.NCP");
  line(1);
  gen.append('s', 0x50);
  ASSERT_TRUE(act(4, 10, 1));
  gen.append('s', 0x50);
  ASSERT_TRUE(act(4, 5, 1));
  gen.commit();
  line(2);
  ASSERT_TRUE(act(5));
  EXPECT_EQ(code(), (Bytes{0, 0x50, 0, 2, 0, 0x50, 0, 1}));
  EXPECT_EQ(engineText.text(), "2 V3 R005 1 R010 1 ");

  // Definitions an earlier compile made are numbered anew; an old-layout
  // file holds none by hand. The text only grows.
  const struct {
    const char* file;
    Bytes index;
    const char* text;
  } cases[] = {{"compiler_made_r007.ncp", {0, 1}, "2 V3 R005 1 R010 1 1 V3 R005 1 "},
               {"old_layout_r001.ncp", {0, 0}, "2 V3 R005 1 R010 1 1 V3 R005 1 1 V3 R005 1 "}};
  for (const auto& c : cases) {
    gen.reset();
    gen.setModulePath(kRParams + c.file);
    line(1);
    ASSERT_TRUE(act(4, 5, 1));
    gen.rparOffset();
    EXPECT_EQ(code(), c.index) << c.file;
    EXPECT_EQ(engineText.text(), c.text) << c.file;
  }
}

TEST_F(SymbolsTest, UnreadableRParameterFilesGive274NamingTheFile) {
  for (const char* file :
       {"count_beyond_lines.ncp", "garbled_header.ncp", "kind_beyond_character_codes.ncp", "missing.ncp"}) {
    gen.setModulePath(kRParams + file);
    const std::string fhr = kRParams + std::string(file).replace(std::string(file).find(".ncp"), 4, ".fhr");
    EXPECT_EQ(exceptionText([&] { gen.rparOffset(); }), "FEHLER (274): 274-text: " + fhr) << file;
  }
}

TEST_F(SymbolsTest, StatementCheckInsideAnOpenSwitch) {
  EXPECT_TRUE(gen.statementCheck("G01", 0, 1));
  line(1);
  ASSERT_TRUE(act(40));  // a switch without table
  EXPECT_FALSE(gen.statementCheck("G01", 0, 2));
  EXPECT_FALSE(
      gen.statementCheck("\xB6"
                         "01",
                         0, 2));  // reported once
  EXPECT_TRUE(gen.statementCheck("M02", 0, 2));
  EXPECT_TRUE(gen.statementCheck("END JMPSWITCH", 0, 2));
  line(3);
  ASSERT_TRUE(act(35, 4));  // a case number: only the flag in a switch without table
  EXPECT_TRUE(gen.statementCheck("G01", 0, 4));
  ASSERT_TRUE(act(36));  // JMPBREAK
  EXPECT_FALSE(gen.statementCheck("JMP", 0, 5));
  EXPECT_EQ(messages(), (std::vector<int>{293, 293}));
  EXPECT_EQ(errors.raw()[1].line, 5);
}

TEST_F(SymbolsTest, SwitchTableErrors) {
  const auto define = [&](const std::string& name, long cases) {
    line(1, name);
    gen.append('c', 0x60);
    gen.append('s', 0x0100);
    ctx.s = cases;
    return gen.action(33, ctx);
  };
  for (int i = 1; i <= 5; ++i) ASSERT_TRUE(define("T" + std::to_string(i), 2));
  EXPECT_FALSE(define("T1", 2));
  EXPECT_EQ(messages(), (std::vector<int>{285, 279}));

  errors.clearRaw();
  line(2, "T9");
  EXPECT_FALSE(act(34));  // unknown table
  line(2, "T1");
  EXPECT_FALSE(act(35, 1));  // no switch yet
  EXPECT_FALSE(act(37));
  EXPECT_FALSE(act(36));
  EXPECT_FALSE(act(38));
  ASSERT_TRUE(act(34));
  EXPECT_FALSE(act(40));  // a switch is open
  EXPECT_FALSE(act(35, 3));
  ASSERT_TRUE(act(35, 1));
  EXPECT_FALSE(act(35, 1));
  EXPECT_FALSE(act(38));  // no JMPDEFAULT
  EXPECT_FALSE(act(34));  // used already
  EXPECT_EQ(messages(), (std::vector<int>{280, 282, 291, 283, 286, 284, 287, 288, 289, 281}));
  EXPECT_TRUE(gen.jmpSwitch0(9));  // 289 closed the switch
  line(3, "T2");
  ASSERT_TRUE(act(34));
  EXPECT_FALSE(gen.jmpSwitch0(9));
  EXPECT_EQ(messages().back(), 290);
  EXPECT_TRUE(gen.quiet());
  gen.reset();
  line(4, "T");
  EXPECT_EQ(exceptionText([&] { act(33); }).substr(0, 13), "FEHLER (278):");  // no opcode and value
}

// A switch without table before a table switch: the table still gets its
// pointer and is appended with its cases.
TEST_F(SymbolsTest, SwitchTablesAreAppendedToTheCode) {
  line(1, "B03");
  ASSERT_TRUE(act(40));
  ASSERT_TRUE(act(37));
  ASSERT_TRUE(act(38));
  gen.append('s', 0x0102);  // 0
  line(2, "TAB");
  gen.append('c', 0x60);  // 2
  gen.append('s', 0x1234);
  ctx.s = 2;
  ASSERT_TRUE(gen.action(33, ctx));  // index 1 at 5, pointer at 7
  ASSERT_TRUE(act(34));              // index byte at 11
  gen.append('c', 0x20);             // 12
  ASSERT_TRUE(act(35, 2));           // case 2 at 13
  ASSERT_TRUE(act(36));              // jump at 13
  ASSERT_TRUE(act(37));              // default at 15
  ASSERT_TRUE(act(38));
  gen.commit();
  gen.jmpSwitchOffset();
  EXPECT_TRUE(errors.raw().empty());
  EXPECT_EQ(code(),
            (Bytes{0x01, 0x02, 0x60, 0x12, 0x34, 0x00, 0x01, 0,  0, 0, 15, 0x01, 0x20, 0x00, 0x00, 0x01, 0x60,
                   0x12, 0x34, 0x00, 0x02, 0,    0,    0,    15, 0, 0, 0,  15,   0,    0,    0,    13}));
}

TEST_F(SymbolsTest, CrossReferenceLines) {
  options.crossRefWanted = true;
  line(3, "10");
  ASSERT_TRUE(act(4, 5, 1));
  ASSERT_TRUE(act(23, 1));
  ASSERT_TRUE(act(1));  // label 10
  line(7, "10");
  ASSERT_TRUE(act(4, 5, 1));
  ASSERT_TRUE(act(24, 2));
  ASSERT_TRUE(act(0));  // jump to 10
  line(8, "LX");
  ASSERT_TRUE(act(1));  // not numeric: no line
  line(9, "10");
  ASSERT_TRUE(act(1));  // 10 again
  gen.commit();
  gen.jumpOffset();
  gen.crossRefOutput();
  EXPECT_EQ(gen.crossRefLines(Kind::kRParams), std::vector<std::string>{"R005 : X3, 7"});
  EXPECT_EQ(gen.crossRefLines(Kind::kVariables), (std::vector<std::string>{"B01 : X3", "C02 : X7"}));
  EXPECT_EQ(gen.crossRefLines(Kind::kLabels), std::vector<std::string>{"L10 : X3, X9, 7"});
  EXPECT_TRUE(options.crossRefReady);
}

}  // namespace
}  // namespace compiler
