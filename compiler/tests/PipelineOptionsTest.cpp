/*
 * Checks how an option text is turned into switches and how those switches, with the program path,
 * the modules and the definition name, choose the syntax table's file. The first test reads
 * COptionSet directly; the fixture parses its options the same way and passes them to
 * tableFilePath. Choices that cannot be made arrive as exceptions, whose number the fixture
 * extracts.
 */
#include "compiler/core/COptionSet.h"
#include "compiler/core/Exceptions.h"
#include "compiler/core/TableFile.h"
#include "compiler/tests/TestMessages.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

namespace compiler {
namespace {

TEST(CompileOptions, TokensSetTheirSwitchesOrMakeTheTextInvalid) {
  const struct {
    const char* text;
    bool valid;
    // A pointer to member lets each row name the switch it expects, which the loop reads from a
    // fresh option set.
    bool COptionSet::*flag;  // set by the text (nullptr: none checked)
  } cases[] = {
      {"", true, nullptr},
      {"  /e   /l ", true, &COptionSet::listing},
      {"/b", true, nullptr},
      {"/defpro", true, &COptionSet::defaultTable},
      {"/f", true, &COptionSet::rewriteSource},
      {"/m", true, &COptionSet::mixFile},
      {"/o", true, &COptionSet::tableBesideModule},
      {"/p", true, &COptionSet::bufferFile},
      {"/r", true, &COptionSet::crossRefWanted},
      {"/z", true, &COptionSet::debugFile},
      {"/x", false, nullptr},
      {"/w", false, nullptr},
      {"/www", false, nullptr},
      {"/d", false, nullptr},
      {"/defp", false, nullptr},
      {"/E", false, nullptr},
      {"e", false, nullptr},
      {"/ee", false, nullptr},
      {"/e /q /l", false, &COptionSet::errorFile},  // tokens before the bad one count
  };
  for (const auto& c : cases) {
    COptionSet o;
    EXPECT_EQ(o.parse(c.text), c.valid) << c.text;
    if (c.flag) {
      EXPECT_TRUE(o.*c.flag) << c.text;
    }
  }
  COptionSet o;
  ASSERT_TRUE(o.parse("/wx /s /b"));
  EXPECT_EQ(o.listLevel, 1);
  EXPECT_FALSE(o.codeGeneration);
  EXPECT_FALSE(o.fullTable);
  EXPECT_FALSE(o.listToClient);
  COptionSet q;
  // Parsing stops at /q: /e has already taken effect, /l has not, and the object can be used for
  // another parse afterwards.
  EXPECT_FALSE(q.parse("/e /q /l"));
  EXPECT_FALSE(q.listing);  // tokens after the bad one are not looked at
  ASSERT_TRUE(q.parse("/w1"));
  EXPECT_EQ(q.listLevel, 1);
}

class TableFileTest : public ::testing::Test {
 protected:
  std::string table(const std::string& options, const std::vector<std::string>& modules,
                    const std::string& definition = {}) {
    COptionSet o;
    EXPECT_TRUE(o.parse(options));
    return tableFilePath(o, app, modules, definition, messages_);
  }
  // Returns the number in brackets from the exception text, or 0 if a path was found.
  int error(const std::string& options, const std::vector<std::string>& modules) {
    try {
      table(options, modules);
    } catch (const CCompilerException& e) {
      return std::stoi(e.description().substr(e.description().find('(') + 1));
    }
    return 0;
  }

  test::TestMessageSource source;
  Messages messages_{&source};
  std::string app = "/opt/kvx/prog/ostrel.so";
};

TEST_F(TableFileTest, ChoiceOfTheTableFile) {
  suite::testing::TempFolder dir("compiler-table");
  const std::string module = dir.put("ctl/1k4.ncp", "M02\n");
  const std::string upper = upperCase(dir.path());
  // The folder comes back in upper case, but a name taken from the module keeps its case and only
  // changes its extension.
  EXPECT_EQ(table("", {module}), "/OPT/KVX/PROG/1k4.pro");
  EXPECT_EQ(table("", {}), "/OPT/KVX/PROG/DEF.PRO");
  // Without a module, the name of the definition file is used before falling back to DEF.PRO.
  EXPECT_EQ(table("", {}, "/x/y/syn.def"), "/OPT/KVX/PROG/syn.pro");
  EXPECT_EQ(table("/defpro", {module}), "/OPT/KVX/PROG/DEF.PRO");
  EXPECT_EQ(table("/s", {module}), "/OPT/KVX/PROG/DEF.PRO");
  // With /o the folder comes from the module and no longer from the program path.
  EXPECT_EQ(table("/o", {module}), upper + "/CTL/1k4.pro");
  EXPECT_EQ(table("/defpro /o", {module}), upper + "/CTL/DEF.PRO");
  dir.put("ctl/syndef.pro", "");
  // The file was stored in lower case, yet the path returned has the upper-case name.
  EXPECT_EQ(table("/s /o", {module}), upper + "/CTL/SYNDEF.PRO");
  app = "ostrel.so";  // no folder: the table name alone
  EXPECT_EQ(table("", {"prog.ncp"}), "prog.pro");
  // Without a module there is no folder to take, hence 207; a missing file and a folder given as
  // module both give 152.
  EXPECT_EQ(error("/o", {}), 207);
  EXPECT_EQ(error("/o", {dir / "ctl/none.ncp"}), 152);
  EXPECT_EQ(error("/o", {dir / "ctl"}), 152);
}

}  // namespace
}  // namespace compiler
