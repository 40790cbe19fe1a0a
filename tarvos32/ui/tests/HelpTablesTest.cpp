/*
 * Checks that help keys in the code, the shipped help tables and the pages on disk agree, from
 * both ends. From the keys: sources and diagnosis catalogues are scanned into a HelpKeyUse, and
 * each key is looked up per controller type and language. From the tables: each help file they
 * name needs a folder of pages in both languages, with the same page names and working links.
 * Failed lookups reach prompter_ as boxes through the message sink, so an empty text list at the
 * end means that no lookup complained.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/profile/Profile.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/SourceScan.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/UiText.h"

#include "project/model/Messages.h"
#include "tarvos32/ui/CHilfe.h"
#include "tarvos32/ui/UiMessageSink.h"
#include "tarvos32/ui/tests/ShellUiFixture.h"

namespace tarvos32::ui {
namespace {

namespace fsys = std::filesystem;
using suite::testing::argumentValues;
using suite::testing::callArguments;

// The shipped tables with the real language library behind the boxes, so
// that a lookup that fails shows the text a user would read.
class HelpTables : public test::ShellUiFixture {
 protected:
  // The library has to be loaded before it is registered, and the earlier sink is kept so that
  // TearDown can put it back.
  void SetUp() override {
    ShellUiFixture::SetUp();
    ASSERT_TRUE(library_.load("d_mres.dll")) << library_.errorText();
    platform::ui::setResourceLibrary(&library_);
    previousSink_ = project::model::setMessageSink(&sink_);
  }
  // The library and the sink are registered by address and are members of this fixture, so both
  // registrations have to end before the fixture is destroyed. The base is torn down last, in
  // reverse order of SetUp.
  void TearDown() override {
    project::model::setMessageSink(previousSink_);
    platform::ui::setResourceLibrary(nullptr);
    ShellUiFixture::TearDown();
  }
  // A controller type is a folder directly below prog that holds a Hilfe.ini, and the folder name
  // is the type name. Other folders, such as the general help, are passed over.
  std::vector<std::string> controllerTypes() const {
    std::vector<std::string> types;
    for (const auto& entry : fsys::directory_iterator(root_ / "prog"))
      if (fsys::exists(entry.path() / "Hilfe.ini")) types.push_back(entry.path().filename().string());
    return types;
  }
  std::string shownTexts() const { return prompter_->texts().join(" | ").toStdString(); }

  platform::res::ResourceLibrary library_;
  UiMessageSink sink_;
  project::model::MessageSink* previousSink_ = nullptr;
};

TEST_F(HelpTables, GeneralHelpFallsBackToEnglish) {
  CHilfe help({prog(), "", "d_", "", ""});
  std::string file;
  ASSERT_EQ(help.FindGeneralHelpFile(1, file), 1);
  EXPECT_EQ(fsys::path(file).filename(), "d_main.chm");
  // The lookup returns a .chm name, but what has to exist is the folder of pages with the same
  // stem. Removing that folder makes the same CHilfe object turn to English, so the second call
  // looks at the disk again.
  fsys::remove_all(root_ / "prog/Hilfe/Allgemein/d_main");
  ASSERT_EQ(help.FindGeneralHelpFile(1, file), 1);
  EXPECT_EQ(fsys::path(file).filename(), "e_main.chm");
}

// The return values run opposite ways: ResolveRoot gives 0 for success and 1 for a rejected text,
// while FindHelpFile and FindPictureFile give 1 for found.
TEST_F(HelpTables, ControllerHelpRootsAndSyntax) {
  CHilfe help({prog(), projectDir(), "d_", "KVX40", "Presse"});
  std::string root;
  EXPECT_EQ(help.ResolveRoot("STEUERUNG + Hilfe", root), 0);
  EXPECT_EQ(root, prog() + "KVX40/Hilfe/");
  // The syntax is strict: a blank is needed on both sides of the plus, a path that climbs out of
  // the folder is refused, and the keyword must be in capitals.
  EXPECT_EQ(help.ResolveRoot("STEUERUNG +Hilfe", root), 1);
  EXPECT_EQ(help.ResolveRoot("STEUERUNG + ../..", root), 1);
  EXPECT_EQ(help.ResolveRoot("steuerung", root), 1);
  EXPECT_EQ(help.ResolveRoot("PROJEKT", root), 0);
  std::string file;
  EXPECT_EQ(help.FindHelpFile("pj", 1, file, 1), 1);
  EXPECT_EQ(fsys::path(file).filename(), "d_kvx40_pj.chm");
  EXPECT_EQ(help.FindPictureFile(1, file), 1);
  // The rejected roots above raised no box either; the return value is their sole report.
  EXPECT_EQ(prompter_->texts().size(), 0) << shownTexts();
}

// What the windows of tarvos32 can ask the help tables for.
struct HelpKeyUse {
  std::set<std::string> keys;
  std::set<std::string> introductions;  // keys of introduction boxes
  std::map<std::string, int> files;     // the highest help file number asked per key
};

// A new key starts at 0 in the map, and the maximum keeps the highest number whatever the order of
// the scan: "nc" noted with 2 and then with 1 stays at 2.
void noteKey(HelpKeyUse& use, const std::string& key, int file) {
  use.keys.insert(key);
  use.files[key] = std::max(use.files[key], file);
}

// {key, context, ...} -> key
std::string firstElement(const std::string& braced) {
  // For "{kKey, 5}" the comma is at position 5, so four characters from position 1 give "kKey".
  // Text that does not begin with a brace gives an empty string, which the caller drops.
  if (braced.size() < 2 || braced.front() != '{') return {};
  return braced.substr(1, braced.find_first_of(",}") - 1);
}

// The keys the sources name: in the calls of the window host, the help
// tables and the dialogs' F1, literally or by a key constant; every key
// constant; the keys given to mask sets. Calls with a key computed at run
// time are covered by the keys those values come from.
void collectFromSources(HelpKeyUse& use) {
  const auto files = suite::testing::sourceFiles(
      SUITE_SOURCE_DIR, {"project", "tarvos32", "link", "masks", "nc", "curves", "fieldbus"});
  // Constants of all the files are gathered before any call is read, because a call may use a
  // constant defined in another file.
  std::vector<suite::testing::Constant> known;
  for (const auto& f : files)
    for (auto& c : suite::testing::constants(f.text)) known.push_back(std::move(c));
  // The length is tested first, since size() - 7 would wrap around for a shorter name and substr()
  // would throw.
  for (const auto& c : known)
    if (c.isString && c.name.size() >= 7 && c.name.substr(c.name.size() - 7) == "HelpKey")
      noteKey(use, c.value, 1);
  for (const auto& f : files) {
    for (const char* call : {"CStartHilfe().Show", "ShowIntroduction"})
      for (const auto& args : callArguments(f.text, call))
        for (const auto& key : argumentValues(args.at(0), known)) {
          noteKey(use, key, 1);
          use.introductions.insert(key);
        }
    for (const auto& args : callArguments(f.text, "ShowKindHelp"))
      for (const auto& key : argumentValues(args.at(0), known)) noteKey(use, key, 1);
    for (const char* call : {"ShowKindHelpFile", "FindHelpFile"})
      for (const auto& args : callArguments(f.text, call)) {
        // The second argument is the help file number. When it is missing or cannot be resolved
        // from the text, the key counts for file 1.
        const auto numbers = args.size() > 1 ? argumentValues(args[1], known) : std::vector<std::string>{};
        const int file = numbers.empty() ? 1 : std::stoi(numbers.front());
        for (const auto& key : argumentValues(args.at(0), known)) noteKey(use, key, file);
      }
    for (const auto& args : callArguments(f.text, "installDialogHelp"))
      if (args.size() > 1)
        for (const auto& key : argumentValues(firstElement(args[1]), known))
          if (!key.empty()) noteKey(use, key, 1);
    // The search text ends with the opening quote, so the key runs from there to the next quote.
    // Spacing matters: an assignment without exactly one blank on each side of the equals sign is
    // not found.
    const std::string assigned = "helpKey = \"";
    for (auto at = f.text.find(assigned); at != std::string::npos; at = f.text.find(assigned, at + 1)) {
      const auto begin = at + assigned.size();
      noteKey(use, f.text.substr(begin, f.text.find('"', begin) - begin), 1);
    }
  }
}

// The diagnosis catalogues name the help key of their list dialogs (Hilf =
// context offset, then the key).
void collectFromCatalogues(HelpKeyUse& use, const fsys::path& prog) {
  for (const auto& entry : fsys::recursive_directory_iterator(prog)) {
    // The name just has to contain the text, so catalogues with a prefix or suffix are read too.
    if (entry.path().filename().string().find("diagnose.def") == std::string::npos) continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("Hilf=", 0) != 0) continue;
      std::istringstream value(line.substr(5));
      long offset = 0;
      std::string key;
      // "Hilf=120 dg" gives the offset 120 and the key "dg"; the offset is read merely to get past
      // it. A line without a key is skipped, and a carriage return at the end counts as white
      // space and does not stick to the key.
      if (value >> offset >> key) noteKey(use, key, 1);
    }
  }
}

TEST_F(HelpTables, EveryHelpKeyInCodeHasItsEntryAndPagesInBothLanguages) {
  HelpKeyUse use;
  collectFromSources(use);
  collectFromCatalogues(use, root_ / "prog");
  // The scan finds every window kind and the NC editor's second help file.
  for (const char* kind : {"main", "pj", "md", "rp", "dg", "nc", "ku", "xy", "bm"})
    EXPECT_TRUE(use.introductions.count(kind)) << kind;
  EXPECT_EQ(use.files["nc"], 2);

  for (const std::string& type : controllerTypes()) {
    for (const std::string lang : {"d_", "e_"}) {
      CHilfe help({prog(), projectDir(), lang, type, "Presse"});
      for (const std::string& key : use.keys) {
        // Each file number up to the highest one asked for is looked up, so "nc" is tested with 1
        // and 2.
        for (int n = 1; n <= use.files[key]; ++n) {
          std::string file;
          ASSERT_EQ(help.FindHelpFile(key, n, file, 1), 1) << key << n << " " << type << " " << shownTexts();
          // A lookup may fall back to English and still return 1, so the prefix is needed to prove
          // that the page exists in the language asked for.
          EXPECT_EQ(fsys::path(file).filename().string().substr(0, 2), lang) << key << n << " " << type;
          const std::string page = platform::ui::helpPagePath({file, platform::ui::kHelpDisplayTopic, 0});
          // The lower limit of 400 bytes sorts out pages that exist but hold hardly any text.
          EXPECT_GT(suite::testing::readBytes(page).size(), 400u) << page << " says next to nothing";
        }
      }
    }
  }
  // Each introduction box needs its own HelpHandling entry; the default "leer" shows that the
  // entry is missing.
  for (const std::string& key : use.introductions)
    EXPECT_NE(platform::profile::getString(prog() + "TARVOS.ini", "HelpHandling", key, "leer"), "leer")
        << key;
  EXPECT_EQ(prompter_->texts().size(), 0) << shownTexts();
}

// Every help file a table names: section, file name and its Pfad value.
struct TableFile {
  std::string section, name, path;
};

std::vector<TableFile> tableFiles(const std::string& table) {
  std::vector<TableFile> files;
  for (const std::string& section : platform::profile::sectionNames(table)) {
    // Numbering starts at 1 and ends at the first missing or empty name: with Dateiname1,
    // Dateiname2 and Dateiname4, two files are returned.
    for (int n = 1;; ++n) {
      const std::string name =
          platform::profile::getString(table, section, "Dateiname" + std::to_string(n), "");
      if (name.empty()) break;
      files.push_back(
          {section, name, platform::profile::getString(table, section, "Pfad" + std::to_string(n), "")});
    }
  }
  return files;
}

// Links between help pages stay inside the pages of the help files, and no
// page shows an escape meant for a program text.
void expectLinksResolve(const fsys::path& folder) {
  const std::string href = "href=\"";
  for (const auto& page : fsys::directory_iterator(folder)) {
    const std::string html = suite::testing::readBytes(page.path().string());
    for (const char* escape : {"\\'", "\\\"", "\\n"})
      EXPECT_EQ(html.find(escape), std::string::npos) << page.path() << " shows " << escape;
    for (auto at = html.find(href); at != std::string::npos; at = html.find(href, at + 1)) {
      const auto begin = at + href.size();
      // The target ends at the quote or at the anchor: "setup.html#axis" is checked as
      // "setup.html". A link to an anchor on the same page leaves an empty target, which is the
      // folder itself and so exists.
      const std::string target = html.substr(begin, html.find_first_of("\"#", begin) - begin);
      EXPECT_TRUE(fsys::exists(folder / target)) << page.path() << " links to " << target;
    }
  }
}

TEST_F(HelpTables, EveryPageATableNamesIsThereInBothLanguagesWithTheSameTopics) {
  std::vector<std::pair<std::string, std::string>> tables;  // table, controller type
  for (const std::string& type : controllerTypes()) tables.emplace_back(prog() + type + "/Hilfe.ini", type);
  tables.emplace_back(prog() + "Hilfe/Allgemein/main.ini", "");
  for (const auto& [table, type] : tables) {
    // A controller folder without tables of its own: the type's table counts.
    CHilfe help({prog(), projectDir(), "d_", type, "none"});
    for (const TableFile& file : tableFiles(table)) {
      // Pictures have no language folders, so one lookup through CHilfe replaces the page checks.
      if (file.section == "BMP") {
        std::string picture;
        EXPECT_EQ(help.FindPictureFile(1, picture), 1) << table;
        continue;
      }
      std::string root = prog() + "Hilfe/Allgemein/";  // main.ini's [CHM]
      if (file.section != "CHM") {
        ASSERT_EQ(help.ResolveRoot(file.path, root), 0) << table << " [" << file.section << "]";
      }
      // Table names carry no language prefix: "kvx40_pj.chm" becomes "kvx40_pj" and then the
      // folders d_kvx40_pj and e_kvx40_pj.
      const std::string stem = file.name.substr(0, file.name.rfind('.'));
      std::set<std::string> topics[2];
      for (int i = 0; i < 2; ++i) {
        const fsys::path folder = fsys::path(root) / ((i == 0 ? "d_" : "e_") + stem);
        // This stops the test before the directory iterator below, which throws when the folder is
        // missing.
        ASSERT_TRUE(fsys::exists(folder / "index.html")) << folder;
        for (const auto& page : fsys::directory_iterator(folder))
          topics[i].insert(page.path().filename().string());
        expectLinksResolve(folder);
      }
      // Equal sets of file names mean that a topic found in one language is also there in the
      // other.
      EXPECT_EQ(topics[0], topics[1]) << table << " [" << file.section << "] " << file.name;
    }
  }
  EXPECT_EQ(prompter_->texts().size(), 0) << shownTexts();
}

TEST_F(HelpTables, AKeyWithoutEntryAndAMissingPageSayWhatIsMissing) {
  CHilfe help({prog(), projectDir(), "d_", "KVX40", "Presse"});
  std::string file;
  EXPECT_EQ(help.FindHelpFile("zz", 1, file, 1), 0);
  // Both language folders have to go, since with one left the lookup would fall back to it and
  // succeed.
  fsys::remove_all(root_ / "prog/KVX40/Hilfe/d_kvx40_pj");
  fsys::remove_all(root_ / "prog/KVX40/Hilfe/e_kvx40_pj");
  EXPECT_EQ(help.FindHelpFile("pj", 1, file, 1), 0);
  const QString folder = QString::fromStdString(prog() + "KVX40/Hilfe/");
  // Comparing the whole list fixes the number and order of the boxes too: one for each failed
  // lookup. The first names the section as the key in capitals.
  EXPECT_EQ(prompter_->texts(), QStringList({"Zum Hilfeschlüssel \"zz\" fehlt der Eintrag im Abschnitt [ZZ].",
                                             "Die Hilfedateien " + folder + "d_kvx40_pj.chm und " + folder +
                                                 "e_kvx40_pj.chm fehlen."}));
}

}  // namespace
}  // namespace tarvos32::ui
