// Every text number a program's sources use is in each of its real language
// libraries: the numbers its text namespaces declare, the numbers and named
// numbers it hands to the text calls, and its lists of used texts.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/progdir/ProgramFolder.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/testing/SourceScan.h"

namespace {

using suite::testing::Constant;

struct Program {
  const char* name;
  std::vector<std::string> folders;
  std::vector<std::string> libraries;
  // Numbers the sources name that the libraries need not hold, with why.
  std::set<long> notInLibraries;
};

const Program kPrograms[] = {
    {"tarvos32",
     {"project", "tarvos32", "link", "masks", "nc", "curves", "fieldbus"},
     {"d_mres.dll", "e_mres.dll"},
     {}},
    // tarvini's own texts: the line shown when its library cannot be loaded
    // (18999), and its caption (57344).
    {"tarvini", {"tarvini"}, {"d_inres.dll", "e_inres.dll", "i_inres.dll"}, {18999, 57344}},
    {"brixel", {"brixel"}, {"d_brixel.dll", "e_brixel.dll", "i_brixel.dll"}, {}},
};

// Calls that take a text number as their first argument.
const char* const kTextCalls[] = {"resString", ".text", "textById", "Text", "ShowText", "TerminalText"};
// Text numbers start here in every library; smaller literals at these calls
// are columns and counts (QTreeWidgetItem::text(0)).
constexpr long kFirstTextId = 1000;

bool isTextNamespace(const std::string& scope) {
  const std::string last = scope.substr(scope.rfind(':') == std::string::npos ? 0 : scope.rfind(':') + 1);
  return last == "txt" || last.find("Text") != std::string::npos;
}

void addNumbers(std::map<long, std::string>& ids, const std::vector<std::string>& values,
                const std::string& where) {
  for (const std::string& v : values) {
    if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos) continue;
    const long id = std::stol(v);
    if (id >= kFirstTextId) ids.emplace(id, where);
  }
}

// A name is looked up among its own file's constants first: a list names
// the constants of its namespace without their namespace.
std::vector<std::string> valuesOf(const std::string& argument, const std::vector<Constant>& local,
                                  const std::vector<Constant>& all) {
  auto values = suite::testing::argumentValues(argument, local);
  return values.empty() ? suite::testing::argumentValues(argument, all) : values;
}

// Number -> a file that uses it.
std::map<long, std::string> textIdsOf(const Program& program) {
  const auto files = suite::testing::sourceFiles(SUITE_SOURCE_DIR, program.folders);
  std::vector<Constant> known;
  for (const auto& f : files)
    for (auto& c : suite::testing::constants(f.text)) known.push_back(std::move(c));
  std::map<long, std::string> ids;
  for (const auto& f : files) {
    const std::vector<Constant> local = suite::testing::constants(f.text);
    for (const Constant& c : local)
      if (isTextNamespace(c.scope)) addNumbers(ids, valuesOf(c.value, local, known), f.path);
    for (const char* call : kTextCalls)
      for (const auto& args : suite::testing::callArguments(f.text, call))
        if (!args.empty()) addNumbers(ids, valuesOf(args[0], local, known), f.path);
    // TextUse lists: {id, "kinds"} per used text.
    for (auto at = f.text.find("TextUse "); at != std::string::npos; at = f.text.find("TextUse ", at + 1)) {
      const auto open = f.text.find("= {", at);
      const auto close = f.text.find("};", at);
      if (open == std::string::npos || close == std::string::npos || open > close) continue;
      for (const auto& entry :
           suite::testing::callArguments("list(" + f.text.substr(open + 3, close - open - 3) + ")", "list"))
        for (const std::string& element : entry)
          if (element.size() > 2 && element.front() == '{')
            addNumbers(ids, valuesOf(element.substr(1, element.find(',') - 1), local, known), f.path);
    }
  }
  return ids;
}

void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

class TextIdsInCode : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override { platform::setProgramFolder(SUITE_PROG_DIR); }
  void TearDown() override { platform::setProgramFolder(""); }
};

TEST_P(TextIdsInCode, EveryNumberTheSourcesUseIsInEachLanguageLibrary) {
  const Program& program = GetParam();
  const auto ids = textIdsOf(program);
  // The scan finds a program's texts, not a handful.
  EXPECT_GT(ids.size(), 30u) << program.name;
  for (const std::string& name : program.libraries) {
    platform::res::ResourceLibrary library;
    ASSERT_TRUE(library.load(name)) << library.errorText();
    for (const auto& [id, where] : ids) {
      const auto text = library.string(static_cast<std::uint32_t>(id));
      if (program.notInLibraries.count(id)) continue;
      EXPECT_TRUE(text && !text->empty()) << name << " lacks " << id << " (" << where << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, TextIdsInCode, ::testing::ValuesIn(kPrograms),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
