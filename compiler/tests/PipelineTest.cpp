// Whole compiles through the engine: the outputs the options ask for
// against golden files, the results of bad input, failing outputs and a
// stop request.

#include "compiler/core/CCompileEngine.h"
#include "compiler/core/Exceptions.h"
#include "compiler/core/Messages.h"
#include "compiler/core/OutputWriter.h"
#include "compiler/tests/EngineTestSupport.h"
#include "platform/fs/Fs.h"
#include "platform/fs/tests/KilledSet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <latch>
#include <thread>

namespace compiler {
namespace {

// Runs compiles from start to end on modules in a catalogue folder and compares the result code,
// the result text, the inserted text and the files left behind with what is expected. The fixture
// owns one engine and one transcript; compile() hands modules, options and the transcript to the
// engine and returns when the compile is over, so the expectations can read the transcript
// directly. Tests that compile in a loop put a new engine and transcript in place for each round.
// The last two tests use start() instead, which works in the background, and must wait before they
// look at the outcome.
const std::string kGoldenDir = std::string(SUITE_SOURCE_DIR) + "/compiler/tests/data/pipeline/";

class PipelineTest : public ::testing::Test {
 protected:
  // The order of the modules counts: outputs made once per compile are named after the first one.
  void compile(const std::string& options, const std::vector<std::string>& modules) {
    for (const std::string& m : modules) engine->addModule(dir / m);
    engine->setOptionsText(options);
    engine->setEvents(transcript);
    engine->runCompile();
  }
  // The file with the catalogue's folder written as "<DIR>", against its
  // golden copy (SUITE_UPDATE_GOLDEN=1 writes the golden copies anew).
  void expectGolden(const std::string& actualText, const std::string& golden) {
    std::string text = actualText;
    // The folder turns up both as given and in upper case, so both spellings are replaced. Each
    // search starts again from the front and ends when the spelling no longer occurs.
    for (const std::string& folder : {upperCase(dir.path()), dir.path()})
      for (std::size_t at; (at = text.find(folder)) != std::string::npos;)
        text.replace(at, folder.size(), "<DIR>");
    // The test is only whether the variable exists, so even "0" turns the update on. The golden
    // copy is written before it is read back, so an updating run compares the text with itself.
    if (std::getenv("SUITE_UPDATE_GOLDEN")) test::writeBytes(kGoldenDir + golden, text);
    EXPECT_EQ(text, test::readBytes(kGoldenDir + golden)) << golden;
  }
  void expectGoldenFile(const std::string& file, const std::string& golden) {
    // A failed ASSERT leaves only this helper: the dereference below is skipped, while the calling
    // test goes on to its next file.
    ASSERT_TRUE(platform::fs::exists(dir / file)) << file;
    expectGolden(test::readBytes(*platform::fs::findExisting(dir / file)), golden);
  }
  // Sorted because a directory iterator gives no fixed order; two listings can then be compared
  // directly.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The order of these members is their order of construction: the messages point to the source,
  // the folder and the engine take the messages, and the definitions are copied inside the folder.
  // Moving one above what it uses would hand over an object not yet built.
  test::TestMessageSource source;
  Messages messages_{&source};
  test::DialectCatalogue dir{messages_};
  // Initialised for its side effect: before each test sample_program gets a copy of
  // golden_module's definitions, so both modules can be compiled together.
  const std::string sampleDefinitions =
      dir.put("sample_program.fhr", test::readBytes(dir / "golden_module.fhr"));
  std::shared_ptr<CCompileEngine> engine = std::make_shared<CCompileEngine>(messages_);
  std::shared_ptr<test::Transcript> transcript = std::make_shared<test::Transcript>();
};

TEST_F(PipelineTest, CleanTwoModuleCompileWritesEveryOutput) {
  // Has to be read before the compile, which rewrites this file in place.
  const std::string before = test::readBytes(dir / "sample_program.ncp");
  compile("/defpro /o /e /l /p /r /z /m /f", {"golden_module.ncp", "sample_program.ncp"});
  EXPECT_EQ(transcript->resultCode, CompileResult::kOk);
  EXPECT_EQ(transcript->resultText, "249-text");
  expectGolden(transcript->inserted, "clean_transcript.txt");
  // Two modules give one .COD, .ERR, .LST, .REF, .BUG and .MIX under the first module's name, but
  // one .BUF for each module.
  expectGoldenFile("GOLDEN_MODULE.COD", "clean.COD");
  expectGoldenFile("GOLDEN_MODULE.ERR", "clean.ERR");
  expectGoldenFile("GOLDEN_MODULE.LST", "clean.LST");
  expectGoldenFile("GOLDEN_MODULE.REF", "clean.REF");
  expectGoldenFile("GOLDEN_MODULE.BUG", "clean.BUG");
  expectGoldenFile("GOLDEN_MODULE.MIX", "clean.MIX");
  expectGoldenFile("GOLDEN_MODULE.BUF", "clean_golden_module.BUF");
  expectGoldenFile("SAMPLE_PROGRAM.BUF", "clean_sample_program.BUF");
  expectGoldenFile("LINK.ERR", "clean_LINK.ERR");
  // The rewritten source keeps its name; the original is the ".SIK" copy.
  EXPECT_EQ(test::readBytes(dir / "SAMPLE_PROGRAM.SIK"), before);
  expectGoldenFile("sample_program.ncp", "clean_rewritten_sample_program.ncp");
  EXPECT_EQ(engine->countOfLines(), 15);
}

// Outputs that exist in another letter case (a folder from Windows) are
// replaced under their own names: no output ends up twice.
TEST_F(PipelineTest, OutputsInAnotherCaseAreReplacedUnderTheirNames) {
  const std::vector<std::string> outputs = {"golden_module.cod", "golden_module.err", "golden_module.lst",
                                            "golden_module.ref", "golden_module.bug", "golden_module.mix",
                                            "golden_module.buf", "golden_module.sik", "link.err"};
  for (const std::string& name : outputs) dir.put(name, "old");
  const std::vector<std::string> before = files();
  compile("/defpro /o /e /l /p /r /z /m /f", {"golden_module.ncp"});
  EXPECT_EQ(transcript->resultCode, CompileResult::kOk);
  // An output written beside its lower-case namesake, such as GOLDEN_MODULE.COD next to
  // golden_module.cod, would add a name to this listing.
  EXPECT_EQ(files(), before);
  // The placeholder is stored with a line end. Compared with plain "old", even an untouched file
  // would count as replaced.
  for (const std::string& name : outputs) EXPECT_NE(test::readBytes(dir / name), "old\r\n") << name;
}

TEST_F(PipelineTest, ErrorsGoToTheClientTheErrorFileListingAndTheRewrittenSource) {
  dir.put("faults.ncp", "* program with faults\n/PROGRAMM FAULTS\nL5:\nG01 X=10,5\nG99 X=1\nM02\n");
  dir.put("faults.fhr", test::readBytes(dir / "golden_module.fhr"));
  compile("/defpro /o /w1 /e /l /f", {"faults.ncp"});
  EXPECT_EQ(transcript->resultCode, CompileResult::kErrors);
  EXPECT_EQ(transcript->resultText, "304-text");
  expectGolden(transcript->inserted, "faults_transcript.txt");
  expectGoldenFile("FAULTS.ERR", "faults.ERR");
  expectGoldenFile("FAULTS.LST", "faults.LST");
  expectGoldenFile("LINK.ERR", "faults_LINK.ERR");
  expectGoldenFile("faults.ncp", "faults_rewritten.ncp");
  // A compile that ends with errors leaves no code file, although its error file and listing are
  // written.
  EXPECT_FALSE(platform::fs::exists(dir / "FAULTS.COD"));
  // ASSERT, because the two entries are read right after it.
  ASSERT_GE(engine->errorCount(), 2);
  EXPECT_EQ(engine->entry(0)->message, 202);  // the warning's line comes first
  EXPECT_EQ(engine->entry(1)->message, 190);
}

TEST_F(PipelineTest, BadInputEndsTheCompileBeforeAnyFileIsTouched) {
  // The last case leaves out /defpro, so the compile looks for a table named after the module,
  // Golden_module.pro, which the folder does not hold.
  const struct {
    const char* name;
    const char* options;
    std::vector<std::string> modules;
    long code;
    std::string text;
  } cases[] = {
      {"unknown switch", "/x", {"golden_module.ncp"}, CompileResult::kBadOptions, "215-text"},
      {"list level without its character",
       "/w",
       {"golden_module.ncp"},
       CompileResult::kBadOptions,
       "215-text"},
      {"shortened defpro", "/defp", {"golden_module.ncp"}, CompileResult::kBadOptions, "215-text"},
      {"no module", "/e", {}, CompileResult::kNotCompiled, "207-text"},
      {"missing first module",
       "/o /e",
       {"missing.ncp"},
       CompileResult::kNotCompiled,
       "FEHLER (152): 152-text"},
      {"missing table",
       "/o /e",
       {"golden_module.ncp"},
       CompileResult::kNotCompiled,
       "227-text: Golden_module.pro\nDatei nicht gefunden (SysErr 2)"},
  };
  const std::vector<std::string> before = files();
  for (const auto& c : cases) {
    // A new engine and transcript for each case, so that modules, options and texts of the case
    // before cannot enter this one.
    engine = std::make_shared<CCompileEngine>(messages_);
    transcript = std::make_shared<test::Transcript>();
    compile(c.options, c.modules);
    EXPECT_EQ(transcript->resultCode, c.code) << c.name;
    EXPECT_EQ(transcript->resultText, c.text) << c.name;
    // rfind with position 0 is a test for a prefix: the heading has to open the inserted text even
    // when the options are refused.
    EXPECT_EQ(transcript->inserted.rfind("\r\n\r\nKVX - Compiler,  Version 5.10 / 09.07.2004\r\n\r\n", 0), 0u)
        << c.name;
    EXPECT_EQ(files(), before) << c.name;
  }
}

TEST_F(PipelineTest, UnknownStepNamesOfTheTableStopTheCompile) {
  const std::string definition = test::readBytes(dir / "def.txt");
  const struct {
    const char* step;
    int message;
  } cases[] = {{"nc_mod!v", 125}, {"kvx_Return!n", 126}, {"kvx_progend!e", 127}};
  for (const auto& c : cases) {
    std::string broken = definition;
    // Only the name before the "!" is exchanged: for "nc_mod!v" the find gives 6, so six
    // characters go and "!v" stays. A step that def.txt does not contain makes replace throw,
    // which fails the test instead of compiling an unchanged table.
    broken.replace(broken.find(c.step), std::string_view(c.step).find('!'), "nc_nowhere");
    CSyntaxTableBuilder(messages_).BuildImage(broken);  // the definition itself is sound
    test::writeBytes(dir / "broken.def", broken);
    // The table build accepts the unknown name; it is refused only when a compile uses the table.
    // DEF.PRO is the table that /defpro takes.
    CSyntaxTableBuilder(messages_).Build(dir / "broken.def", dir / "DEF.PRO");
    engine = std::make_shared<CCompileEngine>(messages_);
    transcript = std::make_shared<test::Transcript>();
    compile("/defpro /o", {"golden_module.ncp"});
    EXPECT_EQ(transcript->resultCode, CompileResult::kNotCompiled) << c.step;
    EXPECT_EQ(transcript->resultText,
              "FEHLER (" + std::to_string(c.message) + "): " + std::to_string(c.message) + "-text")
        << c.step;
  }
}

TEST_F(PipelineTest, ARuleDefectIsShownAfterTwoEmptyLinesAndEndsTheCompile) {
  test::writeBytes(dir / "defect.def", "X!.NOSUCH  rest of the rule!#");
  CSyntaxTableBuilder(messages_).Build(dir / "defect.def", dir / "DEF.PRO");
  dir.put("defect.ncp", "X\n");
  compile("/defpro /o", {"defect.ncp"});
  // The message quotes the rule from the unknown name on, cut after 15 characters: "NOSUCH", two
  // blanks and "rest of", then the dots.
  const std::string text = "FEHLER (162):  162-text  Text: NOSUCH  rest of...";
  EXPECT_EQ(transcript->resultCode, CompileResult::kNotCompiled);
  EXPECT_EQ(transcript->resultText, text);
  EXPECT_NE(transcript->inserted.find("\r\n\r\n" + text), std::string::npos) << transcript->inserted;
}

TEST_F(PipelineTest, AFileExceptionDescribesItsCauseInTheLanguage) {
  // In a table build the engine's messages are at hand.
  EXPECT_EQ(engine->newDefPro(dir / "missing.def"), "250-text: Missing.def\nDatei nicht gefunden (SysErr 2)");
  try {
    throw CAtlFileException(13, 112, "x.err");
  } catch (const CAtlException& e) {
    EXPECT_EQ(e.description(), "$<243>");  // outside a compile no language is at hand
  }
}

TEST_F(PipelineTest, FailingOutputsAreReportedDeletedAndSwitchedOff) {
  // A full disk under the error file, a folder where the listing would go.
  output::injectDiskFull(".ERR");
  std::filesystem::create_directory(dir / "GOLDEN_MODULE.LST");
  compile("/defpro /o /e /l", {"golden_module.ncp", "sample_program.ncp"});
  output::injectDiskFull({});
  // A failing error file or listing does not spoil the compile; compare the code file in the next
  // test.
  EXPECT_EQ(transcript->resultCode, CompileResult::kOk);
  const std::string& t = transcript->inserted;
  // Each failure is told once: the output stays off for the second module.
  EXPECT_EQ(t.find("\r\n117-text\r\n\r\n"), t.rfind("\r\n117-text\r\n\r\n"));
  // Needed beside the comparison above, which would also hold if the text were missing, since both
  // searches then give npos.
  EXPECT_NE(t.find("\r\n117-text\r\n\r\n"), std::string::npos);
  EXPECT_NE(t.find("\r\n118-text\r\n\r\n"), std::string::npos);
  EXPECT_FALSE(platform::fs::exists(dir / "GOLDEN_MODULE.ERR"));  // the half file is gone
  // The error file's failure is also a warning of the list.
  ASSERT_GE(engine->errorCount(), 1);
  EXPECT_EQ(engine->entry(0)->message, 117);
  EXPECT_EQ(engine->entry(0)->level, 1);
}

TEST_F(PipelineTest, ACodeFileThatCannotBeWrittenEndsWithItsFileError) {
  // A folder under the output's name keeps the code file from being opened. Unlike the listing,
  // the code is the purpose of the compile, so this failure decides the result.
  std::filesystem::create_directory(dir / "GOLDEN_MODULE.COD");
  compile("/defpro /o", {"golden_module.ncp"});
  EXPECT_EQ(transcript->resultCode, CompileResult::kNotCompiled);
  // Only the start and the "(SysErr" part are checked; the cause and its number are left open.
  EXPECT_EQ(transcript->resultText.rfind("219-text: Golden_module.cod\n", 0), 0u) << transcript->resultText;
  EXPECT_NE(transcript->resultText.find(" (SysErr "), std::string::npos);
}

// Program and definitions are saved as one set that removes the old code; a
// compile after a save cut short at any step codes the last whole save, and
// the code it reports stays.
TEST_F(PipelineTest, ACompileAfterASaveCutShortCodesTheLastWholeSave) {
  const std::string oldProgram = test::readBytes(dir / "golden_module.ncp");
  const std::string oldDefinitions = test::readBytes(dir / "golden_module.fhr");
  std::string newProgram = oldProgram;
  // The 9 is the length of "R005=12.5".
  newProgram.replace(newProgram.find("R005=12.5"), 9, "R005=2.5");
  // R007 comes before the program's R010 in the list: R010's index moves.
  std::string newDefinitions = oldDefinitions;
  // The +2 steps over the first line end, so the new block goes in directly after the file's first
  // line.
  newDefinitions.insert(newDefinitions.find("\r\n") + 2,
                        "R\r\n7\r\nParameter 7\r\n7\r\n................\r\n00\r\n0\r\nFL\r\nE\r\n"
                        "0\r\n0\r\n100\r\n0\r\n0\r\n0\r\n");
  // Writes both files, compiles them with a new engine and returns the bytes of the code, or an
  // empty string without a code file. It leaves the folder holding this pair and its code, which
  // the loop below relies on.
  const auto codeOf = [this](const std::string& program, const std::string& definitions) {
    test::writeBytes(dir / "golden_module.ncp", program);
    test::writeBytes(dir / "golden_module.fhr", definitions);
    engine = std::make_shared<CCompileEngine>(messages_);
    transcript = std::make_shared<test::Transcript>();
    compile("/defpro /o", {"golden_module.ncp"});
    EXPECT_EQ(transcript->resultCode, CompileResult::kOk);
    const auto code = platform::fs::findExisting(dir / "golden_module.cod");
    return code ? test::readBytes(*code) : std::string();
  };
  const std::string codeNew = codeOf(newProgram, newDefinitions);
  // The three codes must differ, otherwise a compile of the new program with the old definitions
  // could pass for a whole save.
  ASSERT_NE(codeNew, codeOf(newProgram, oldDefinitions)) << "the definitions count";
  const std::string codeOld = codeOf(oldProgram, oldDefinitions);
  ASSERT_NE(codeNew, codeOld);
  // The name as it stands on disk, since its letter case may differ from the one asked for; the
  // save has to remove exactly this file.
  const std::string codeName =
      std::filesystem::path(*platform::fs::findExisting(dir / "golden_module.cod")).filename();
  // In the order in which the save takes them; the index is used below to tell which set must win.
  const std::vector<std::string> steps = {
      "temp golden_module.ncp",   "temp golden_module.fhr",   "journal",
      "rename golden_module.ncp", "rename golden_module.fhr", "remove " + codeName};
  for (std::size_t k = 0; k < steps.size(); ++k) {
    // Back to the old pair with its code, as the round before may have ended with the new one.
    ASSERT_EQ(codeOf(oldProgram, oldDefinitions), codeOld);
    ASSERT_TRUE(suite::testing::killSetAt(
        steps[k], {{dir / "golden_module.ncp", newProgram}, {dir / "golden_module.fhr", newDefinitions}},
        {dir / codeName}))
        << steps[k];
    engine = std::make_shared<CCompileEngine>(messages_);
    transcript = std::make_shared<test::Transcript>();
    compile("/defpro /o", {"golden_module.ncp"});
    EXPECT_EQ(transcript->resultCode, CompileResult::kOk) << "cut before " << steps[k];
    const auto code = platform::fs::findExisting(dir / "golden_module.cod");
    ASSERT_TRUE(code) << "reported compiled, no code after a cut before " << steps[k];
    // The cut comes before step k. Up to k = 2 the journal is not written yet and the old set
    // holds. From k = 3 on it exists, so the next compile has to see the new set: at k = 4 the
    // program is renamed but the definitions are not, and still codeNew is expected.
    EXPECT_EQ(test::readBytes(*code), k > 2 ? codeNew : codeOld) << "cut before " << steps[k];
  }
}

TEST_F(PipelineTest, AStopRequestDuringParsingEndsWithText208) {
  // The stop is asked for from inside the compile's own progress event, so it surely falls within
  // a running compile.
  transcript->onProgress = [this](const std::string&) { engine->requestStop(); };
  engine->addModule(dir / "golden_module.ncp");
  engine->setOptionsText("/defpro /o");
  engine->setEvents(transcript);
  ASSERT_TRUE(engine->start());
  EXPECT_FALSE(engine->start());  // one compile at a time
  transcript->waitForResult();
  // running() may be asked only after this wait, because the result is reported before the compile
  // has fully ended.
  EXPECT_TRUE(engine->waitDone(60000));
  EXPECT_FALSE(engine->running());
  EXPECT_EQ(transcript->resultCode, CompileResult::kNotCompiled);
  EXPECT_EQ(transcript->resultText, "208-text");
  EXPECT_EQ(transcript->shown, "245-text|");  // one progress line (line 10), then the stop
}

TEST_F(PipelineTest, ReleasedDuringACompileTheEngineEndsWithoutItsClient) {
  // The first latch tells the test that the compile has reached its progress event; the second
  // holds it there until the test has let go of the engine.
  std::latch compiling(1), released(1);
  transcript->onProgress = [&](const std::string&) {
    compiling.count_down();
    released.wait();
  };
  // This call also attaches the transcript, so the second compile starts with a client that can be
  // detached.
  compile("", {});  // a finished compile before: its result came
  ASSERT_EQ(transcript->results, 1);
  engine->addModule(dir / "golden_module.ncp");
  engine->setOptionsText("/defpro /o");
  ASSERT_TRUE(engine->start());
  // Watches the engine without keeping it alive. Waiting until it expires also keeps the latches,
  // which the callback holds by reference, in place until the compile is through.
  const std::weak_ptr<CCompileEngine> alive = engine;
  compiling.wait();
  // Detached and released while the compile is still held; after the count-down the compile could
  // finish first and deliver its result.
  engine->detachEvents();
  engine.reset();
  released.count_down();
  while (!alive.expired()) std::this_thread::yield();
  EXPECT_EQ(transcript->results, 1);  // the late result went nowhere
}

}  // namespace
}  // namespace compiler
