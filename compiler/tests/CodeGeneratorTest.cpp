/*
 * Tests the code generator without a parser: a test prepares a source line, calls numbered actions
 * on it and compares the code bytes, the recorded messages or the number in an exception. New code
 * is pending until commit, and jumps and blocks get their distances later from jumpOffset and
 * resolveLocal, which sets the order of calls in the longer tests. Messages and the link error
 * flag gather in objects that the generator refers to, so a test that goes through several cases
 * has to clear what it compares.
 */
#include "compiler/core/CCodeGenerator.h"
#include "compiler/core/CErrorList.h"
#include "compiler/core/COptionSet.h"
#include "compiler/core/Exceptions.h"
#include "compiler/tests/TestMessages.h"
#include "platform/fs/Fs.h"
#include "platform/testing/TempFolder.h"
#include "iflib/codec/Codec.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace compiler {
namespace {

using Bytes = std::vector<std::uint8_t>;

class CodeGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override { gen.reset(); }

  // A statement on source line `number` whose input stands after `consumed`.
  ActionContext& line(int number, std::string text, std::size_t consumed = 0) {
    // text_ must outlive the call because ctx holds raw pointers into it. With "X12,5 Y" and
    // consumed 1, input stands at "12,5 Y". Each call replaces the whole context.
    text_ = std::move(text);
    ctx = ActionContext{};
    ctx.lineNumber = number;
    ctx.lineStart = text_.data();
    ctx.input = text_.data() + consumed;
    return ctx;
  }
  bool act(int n) { return gen.action(n, ctx); }
  Bytes code() {
    // Reading the code commits it, so the pending bytes become final here.
    gen.commit();
    return gen.committedCode();
  }
  std::vector<int> messages() const { return test::messageNumbers(errors); }
  // Returns the number behind the first bracket of the description, or 0 when f throws nothing.
  // Exceptions of other types pass through and fail the test.
  int plainError(auto&& f) {
    try {
      f();
    } catch (const CCompilerException& e) {
      return std::stoi(e.description().substr(e.description().find('(') + 1));
    }
    return 0;
  }

  // The order matters: gen is built from messages_, options and errors, so they have to be
  // declared before it.
  test::TestMessageSource source;
  Messages messages_{&source};
  COptionSet options;
  CErrorList errors;
  CCodeGenerator gen{messages_, options, errors};
  ActionContext ctx;
  std::string text_;
};

TEST_F(CodeGeneratorTest, TypedValuesAreStoredMostSignificantByteFirst) {
  // Only the low byte of 0x1AB is kept, 0xAB.
  gen.append('c', 0x1AB);
  gen.append('s', -2);
  gen.append('l', 0x01020304);
  gen.appendReal('f', 1.0);
  gen.appendReal('d', -2.0);
  EXPECT_EQ(code(), (Bytes{0xAB, 0xFF, 0xFE, 1, 2, 3, 4, 0x3F, 0x80, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0}));
  gen.writeAt(1, 's', 0x1234);
  EXPECT_EQ(gen.byteAt(1), 0x12);
  EXPECT_EQ(gen.byteAt(2), 0x34);
  EXPECT_EQ(plainError([&] { gen.append('q', 1); }), 203);
  // The code is 1 + 2 + 4 + 4 + 8 = 19 bytes long, so two bytes at 18 would reach past the end.
  EXPECT_EQ(plainError([&] { gen.writeAt(18, 's', 1); }), 204);
}

TEST_F(CodeGeneratorTest, ControllerFloats) {
  const struct {
    double value;
    std::uint32_t ffp;
  } cases[] = {{1.0, 0x80000041}, {-1.0, 0x800000C1}, {0.5, 0x80000040},  {12.5, 0xC8000044},
               {1e-20, 0},        {0.0, 0},           {1e20, 0xFFFFFF7F}, {-1e20, 0xFFFFFF7F}};
  // 12.5 is 0.78125 times 2 to the 4th: the first byte is 0.78125 * 256 = 0xC8, the last 0x40 + 4
  // = 0x44. A negative value sets bit 7 of the last byte, as -1.0 shows. Too small a value becomes
  // 0, and too large a one gives the same limit for both signs.
  for (const auto& c : cases) {
    gen.reset();
    line(1, "");
    // Set after line(), which would wipe it.
    ctx.xr = c.value;
    ASSERT_TRUE(act(26));
    const Bytes b = code();
    EXPECT_EQ(iflib::codec::getBigEndian(b.data(), 4), c.ffp) << c.value;
  }
  // Action 8 reads the real at the input, comma or point.
  gen.reset();
  line(1, "X12,5 Y", 1);
  ASSERT_TRUE(act(8));
  EXPECT_STREQ(ctx.input, " Y");
  EXPECT_EQ(code(), (Bytes{0xC8, 0, 0, 0x44}));
}

// Labels, a backward and a forward jump, nested IF levels with local jumps
// and a block, as the rules of a small program would emit them.
TEST_F(CodeGeneratorTest, ProgramCodeWithJumpsIfLevelsAndBlocks) {
  gen.kvxBeginnRes();  // 0..3 header
  line(1, "L10");
  ASSERT_TRUE(act(1));      // label L10 at 4
  gen.append('s', 0x1111);  // 4
  gen.commit();
  line(2, "L10", 0);
  gen.append('s', 0x2020);
  ASSERT_TRUE(act(0));  // 6, ref at 8
  line(3, "L20", 0);
  gen.append('s', 0x2121);
  ASSERT_TRUE(act(0));  // 10, ref at 12
  gen.commit();
  line(4, "");
  ASSERT_TRUE(act(17));  // IF
  gen.append('s', 0x3030);
  gen.localJump(ctx);    // 14, local ref at 16
  ASSERT_TRUE(act(17));  // nested IF
  gen.append('s', 0x3131);
  gen.localJump(ctx);  // 18, local ref at 20
  gen.localLabel(ctx);
  ASSERT_TRUE(act(19));     // inner ENDIF at 22
  ASSERT_TRUE(act(18));     // ELSE
  gen.blockBegin(1, ctx);   // 22..25
  gen.append('s', 0x4040);  // 26
  gen.blockEnd(1, ctx);     // end at 28
  // The inner level is closed by now, so this label belongs to the outer IF and its jump at 16
  // lands behind the block.
  gen.localLabel(ctx);
  ASSERT_TRUE(act(19));  // outer ENDIF at 28
  gen.commit();
  line(9, "L20");
  ASSERT_TRUE(act(1));  // label L20 at 28
  ASSERT_TRUE(act(9));  // header position 28
  gen.append('s', 0x5050);
  gen.commit();
  // Named jumps are filled in by jumpOffset, local jumps and block ends by resolveLocal. Both need
  // the final positions, so they follow the last commit of program code.
  gen.jumpOffset();
  gen.resolveLocal();
  gen.beginnEint();
  gen.commit();
  EXPECT_EQ(code(), (Bytes{0,    0,    0,    28,    // header: remembered position
                           0x11, 0x11,              // L10
                           0x20, 0x20, 0xFF, 0xFA,  // JMP L10: 4 - 8 - 2 = -6
                           0x21, 0x21, 0x00, 0x0E,  // JMP L20: 28 - 12 - 2 = 14
                           0x30, 0x30, 0x00, 0x0A,  // outer IF: 28 - 16 - 2
                           0x31, 0x31, 0x00, 0x00,  // inner IF: 22 - 20 - 2
                           0,    0,    0,    28,    // block begin: its end at 28
                           0x40, 0x40, 0x50, 0x50}));
  EXPECT_TRUE(errors.raw().empty());
  EXPECT_FALSE(options.anyError());

  // An odd distance means the rules emitted misaligned code.
  line(10, "L20");
  ASSERT_TRUE(act(0));
  // This single byte between the two-byte reference and the label makes the distance 1. That
  // throws instead of adding a message.
  gen.append('c', 0);
  line(11, "L20");
  ASSERT_TRUE(act(1));
  gen.commit();
  EXPECT_EQ(plainError([&] { gen.jumpOffset(); }), 192);
}

TEST_F(CodeGeneratorTest, LabelErrorsAndWarnings) {
  line(1, "$7 L5 L6 L6");
  ASSERT_TRUE(act(0));  // jump to the undefined $7: no message
  // An action stops right behind the name it has read, so the test steps over the blank itself.
  ctx.input += 1;
  ASSERT_TRUE(act(1));  // L5 never used: warning
  line(2, "L6 L6");
  ASSERT_TRUE(act(1));
  ctx.input += 1;
  line(3, "L6");
  ASSERT_TRUE(act(1));  // the same name again: 200
  line(4, "$8");
  ASSERT_TRUE(act(1));  // unused $8: no warning
  gen.commit();
  gen.jumpOffset();
  // 200 is recorded at the second definition of L6. The two 202 come later, from jumpOffset, for
  // L5 and L6, which no jump uses.
  ASSERT_EQ(messages(), (std::vector<int>{200, 202, 202}));
  EXPECT_EQ(errors.raw()[0].line, 3);
  EXPECT_EQ(errors.raw()[1].subject, "L5");
  EXPECT_EQ(errors.raw()[1].level, 1);
  EXPECT_TRUE(options.linkError);
}

TEST_F(CodeGeneratorTest, JumpBeyond16BitsGives201AndNoCodeFile) {
  suite::testing::TempFolder dir("compiler-far_jump");
  line(1, "FAR");
  ASSERT_TRUE(act(0));
  // The reference takes bytes 0 and 1, so the label stands at 40002 and the distance is 40002 - 0
  // - 2 = 40000, above the signed 16-bit limit of 32767.
  gen.appendBytes(std::string(40000, '\x01'));
  line(2, "FAR");
  ASSERT_TRUE(act(1));
  gen.commit();
  gen.jumpOffset();
  EXPECT_EQ(messages(), (std::vector<int>{201}));
  EXPECT_TRUE(options.linkError);
  gen.progEnd();
  gen.codeFile(dir / "PROG.NCP");
  EXPECT_FALSE(std::filesystem::exists(dir / "PROG.COD"));
}

TEST_F(CodeGeneratorTest, IfLevelErrors) {
  line(5, "ELSE");
  EXPECT_FALSE(act(18));
  EXPECT_FALSE(act(19));
  EXPECT_FALSE(act(20));
  ASSERT_TRUE(act(17));
  // Action 20 passes only between IF and ELSE. With no level open, or after ELSE, it gives 267.
  EXPECT_TRUE(act(20));
  ASSERT_TRUE(act(18));
  EXPECT_FALSE(act(18));  // second ELSE
  EXPECT_FALSE(act(20));
  EXPECT_FALSE(gen.quiet());
  // A level still open here gives 266 and is dropped. Only this call turns quiet on; the five
  // messages before it did not.
  EXPECT_FALSE(gen.ifLevel0(9));
  EXPECT_TRUE(gen.quiet());
  EXPECT_EQ(gen.ifDepth(), 0);
  EXPECT_EQ(messages(), (std::vector<int>{264, 265, 267, 264, 267, 266}));
  EXPECT_TRUE(options.linkError);
}

TEST_F(CodeGeneratorTest, BlockErrors) {
  line(1, "");
  gen.blockBegin(1, ctx);
  gen.blockBegin(2, ctx);
  gen.commit();
  gen.resolveLocal();
  EXPECT_EQ(messages(), (std::vector<int>{254}));  // kind 2 unmatched: flag only
  EXPECT_TRUE(options.linkError);

  options.reset();
  gen.blockEnd(3, ctx);
  // An end without a begin throws, while the unmatched begin above was recorded and let
  // resolveLocal return.
  EXPECT_EQ(plainError([&] { gen.resolveLocal(); }), 256);
  gen.append('c', 1);
  gen.blockBegin(1, ctx);
  gen.blockEnd(1, ctx);
  EXPECT_EQ(plainError([&] { gen.resolveLocal(); }), 255);
}

TEST_F(CodeGeneratorTest, ProgramEndReturnCheckAndCodeFile) {
  suite::testing::TempFolder dir("compiler-code_file");
  gen.returnCheck("G01");
  EXPECT_EQ(messages(), (std::vector<int>{294}));
  options.reset();
  gen.returnCheck("M17");
  gen.appendBytes("\x81\x01\x02\x03\x04\x05\x06\x80");
  gen.commit();
  gen.progEnd();
  // Eight bytes of program plus the six that progEnd adds make 14, two full groups of seven for
  // the file coding.
  ASSERT_EQ(gen.committedCode().size(), 14u);
  test::writeBytes(dir / "prog.cod", "old code");
  gen.codeFile(dir / "PROG.NCP");
  // The existing file is replaced under its own name.
  EXPECT_FALSE(std::filesystem::exists(dir / "PROG.COD"));
  const std::string file = test::readBytes(dir / "prog.cod");
  ASSERT_EQ(file.size(), 16u);
  for (char c : file) EXPECT_TRUE(static_cast<unsigned char>(c) & 0x80);
  EXPECT_EQ(static_cast<unsigned char>(file[0]), 0x81);
  EXPECT_EQ(static_cast<unsigned char>(file[1]), 0x81);
  // Seven code bytes become eight in the file. Each has bit 7 set, and the eighth collects the top
  // bits they lost, the first byte's at 0x40. So 14 bytes give 16.
  EXPECT_EQ(static_cast<unsigned char>(file[7]), 0x80 | 0x40);  // only the first byte had bit 7
  Bytes decoded(14);
  ASSERT_EQ(iflib::codec::armourDecode(file, decoded.data()), 14u);
  EXPECT_EQ(decoded, (Bytes{0x81, 1, 2, 3, 4, 5, 6, 0x80, 0xFF, 0xFF, 0xFF, 0xFF, 3, 0x20}));
}

TEST_F(CodeGeneratorTest, CodeFileWriteFailureLeavesNoFile) {
  suite::testing::TempFolder dir("compiler-code_file_failure");
  gen.append('c', 1);
  gen.commit();
  try {
    gen.codeFile(dir / "missing/PROG.NCP");
    // Without this line the test would also pass when nothing is thrown.
    FAIL() << "written into a missing folder";
  } catch (const CAtlFileException& e) {
    EXPECT_EQ(e.cause(), 3);
    // The exception names the code file that could not be written, not the source path passed in.
    EXPECT_EQ(e.fileName(), dir / "missing/PROG.COD");
  }
}

TEST_F(CodeGeneratorTest, CodeFileWriteFailureTakesTheOldCode) {
  suite::testing::TempFolder dir("compiler-code_file_old_code");
  test::writeBytes(dir / "prog.cod", "old code");
  gen.append('c', 1);
  gen.commit();
  // Only writes fail, with a full disk; other file operations go through as usual.
  platform::fs::setChangeHook(
      [](std::string_view op, std::string_view) { return op == "write" ? platform::fs::kDiskFull : 0; });
  EXPECT_THROW(gen.codeFile(dir / "PROG.NCP"), CAtlFileException);
  // The hook is set for the whole process, so it must be removed before other tests run.
  // EXPECT_THROW is used because an ASSERT would leave the test before this line.
  platform::fs::setChangeHook({});
  EXPECT_FALSE(std::filesystem::exists(dir / "prog.cod"));
  EXPECT_FALSE(std::filesystem::exists(dir / "PROG.COD"));
}

TEST_F(CodeGeneratorTest, InputActions) {
  const struct {
    const char* text;
    std::size_t consumed;
    int action;
    Bytes bytes;
    const char* rest;
  } cases[] = {
      {"ADW1 X", 2, 6, {0, 36}, " X"},
      {"SPP2", 2, 6, {0, 13}, ""},
      {"XX01", 1, 6, {0, 14}, ""},
      {"A1.9 ", 1, 11, {1, 0x01}, " "},
      {"E2.16", 1, 11, {5, 0x80}, ""},
      {"K3", 1, 11, {0, 0x04}, ""},
      {"M10", 1, 11, {1, 0x02}, ""},
      {"Q10", 1, 11, {}, "10"},
      {"1,3,6 Y", 0, 14, {0x00, 0x25}, " Y"},
  };
  for (const auto& c : cases) {
    gen.reset();
    line(1, c.text, c.consumed);
    EXPECT_TRUE(act(c.action)) << c.text;
    EXPECT_EQ(code(), c.bytes) << c.text;
    EXPECT_STREQ(ctx.input, c.rest) << c.text;
  }
  line(1, "XQ01", 1);
  EXPECT_EQ(plainError([&] { act(6); }), 194);
}

TEST_F(CodeGeneratorTest, BitListErrors) {
  const struct {
    const char* text;
    int message;
    Bytes mask;
  } cases[] = {
      {"1,7 ", 187, {0, 0x01}},
      {"1,2,3,4,5,6,1 ", 272, {0, 0x3F}},
      {"1,2", 185, {0, 0x03}},
      {"1,x ", 185, {0, 0x01}},
      {"1,99999999999999999999999 ", 187, {0, 0x01}},  // saturates, never overflows
  };
  for (const auto& c : cases) {
    gen.reset();
    // Each case expects exactly one message, so those of the case before have to go.
    errors.clearRaw();
    line(1, c.text);
    EXPECT_FALSE(act(14)) << c.text;
    EXPECT_EQ(messages(), std::vector<int>{c.message}) << c.text;
    EXPECT_EQ(code(), c.mask) << c.text;
  }
}

TEST_F(CodeGeneratorTest, MarksAndHalfDistances) {
  line(65535, "");
  ASSERT_TRUE(act(12));  // reserved byte at 0
  gen.append('s', 0);
  gen.append('c', 0);
  ASSERT_TRUE(act(13));  // 4 bytes since the mark: 2
  ASSERT_TRUE(act(3));   // line number
  gen.append('c', 0);
  ASSERT_TRUE(act(7));   // odd position: a blank
  // The blank brings the position to 8, so six zero bytes follow up to 14.
  ASSERT_TRUE(act(15));  // up to a multiple of 7
  EXPECT_EQ(code(), (Bytes{2, 0, 0, 0, 0xFF, 0xFF, 0, 0x20, 0, 0, 0, 0, 0, 0}));
  gen.resetLineState();
  ASSERT_TRUE(act(12));
  // Only the reserved byte itself lies behind the new mark, and a distance of 1 can't be halved.
  EXPECT_EQ(plainError([&] { act(13); }), 195);
  // One more than the largest line number that fits the two bytes of action 3.
  line(65536, "");
  EXPECT_EQ(plainError([&] { act(3); }), 191);
  EXPECT_EQ(plainError([&] { act(43); }), 165);
}

TEST_F(CodeGeneratorTest, FailedAttemptsAreUndone) {
  line(1, "L1");
  const auto before = gen.snapshot();
  gen.append('c', 7);
  ASSERT_TRUE(act(0));
  ASSERT_TRUE(act(17));
  // Takes back the pending byte, the jump reference and the open IF together, so the jumpOffset
  // below finds nothing to report.
  gen.restore(before);
  EXPECT_EQ(gen.codePosition(), 0u);
  EXPECT_EQ(gen.ifDepth(), 0);
  gen.jumpOffset();
  EXPECT_TRUE(errors.raw().empty());

  ASSERT_TRUE(act(0));
  const auto withJump = gen.snapshot();
  gen.resetModuleLists();
  // The snapshot counts a jump that the emptied lists no longer hold, so there is no state to go
  // back to.
  EXPECT_EQ(plainError([&] { gen.restore(withJump); }), 205);
}

TEST_F(CodeGeneratorTest, DebugRecordsOnlyWhenWanted) {
  gen.addDebugRecord(7, 1, 0);
  EXPECT_TRUE(gen.debugRecords().empty());
  options.debugRecords = true;
  gen.addDebugRecord(6, 0, 0);
  gen.addDebugRecord(7, 1, 0);  // same code position: replaces
  gen.append('c', 1);
  gen.commit();
  gen.addDebugRecord(7, 2, 0);
  // Three records were added but two remain, since the second took the place of the first at
  // position 0. The third stands at 1, after the committed byte.
  ASSERT_EQ(gen.debugRecords().size(), 2u);
  EXPECT_EQ(gen.debugRecords()[0].kind, 7);
  EXPECT_EQ(gen.debugRecords()[1].position, 1u);
  EXPECT_EQ(plainError([&] { gen.addDebugRecord(5, 0, 0); }), 157);
}

TEST(GeneratorSteps, NamesAndIndexes) {
  EXPECT_EQ(postParseStepIndex("kvx_jump_offset"), 0);
  EXPECT_EQ(postParseStepIndex("kvx_Return"), 7);
  EXPECT_EQ(finalStepIndex("kvx_progend"), 2);
  // The two functions search separate lists, and a name that is not in the one asked gives -1.
  EXPECT_EQ(finalStepIndex("kvx_return"), -1);
}

}  // namespace
}  // namespace compiler
