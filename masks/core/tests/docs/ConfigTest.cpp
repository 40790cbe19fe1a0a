// The configurations of the machine-data masks: the list file, the
// remembered configuration, access codes and the change command.
#include <gtest/gtest.h>

#include "masks/core/CFensterliste.h"
#include "masks/core/MDocConstants.h"
#include "masks/core/tests/docs/DocFixture.h"
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"

namespace masks::testing {
namespace {

// The change command test types this code against the list of the copied sample, so the two must
// agree.
constexpr const char* kServiceCode = "K7Q2M4PX";

class ConfigTest : public DocFixture {
 protected:
  // The count is text and independent of the entries, so a case can claim three keys and write
  // two, or give no number at all.
  void writeList(const std::string& count, const std::vector<std::string>& entries) {
    std::string text = "[Allgemein]\nName=md_fenster.def\nAnzK=" + count + "\n[e_Konfiguration]\n";
    for (std::size_t i = 0; i < entries.size(); ++i)
      text += "Konfig" + std::to_string(i + 1) + "=" + entries[i] + "\n";
    suite::testing::writeCrLf(file("md_fenster.def"), text);
  }
  // Stores the base name under the key that a later open reads back as the last choice.
  void remember(const std::string& base) {
    platform::profile::writeString(file("md_wini.ini"), "Allgemein", "Konfig", base);
  }
};

TEST_F(ConfigTest, ListErrorsEndTheSelection) {
  struct Case {
    const char* name;
    std::string count;
    std::vector<std::string> entries;
    int message;
  };
  const std::vector<Case> cases = {
      {"code of 7 characters",
       "2",
       {"md_bedien Operation", "md_service Service K7Q2M4P"},
       MdText::kCodeLength},
      {"one word", "2", {"md_bedien Operation", "md_service"}, MdText::kConfigKeyWords},
      {"four words", "1", {"md_bedien Operation K7Q2M4PX more"}, MdText::kConfigKeyWords},
      {"count 0", "0", {"md_bedien Operation"}, MdText::kConfigCount},
      {"count not a number", "x", {"md_bedien Operation"}, MdText::kConfigCount},
      {"a key missing", "3", {"md_bedien Operation", "md_service Service"}, MdText::kConfigKeyMissing},
      {"a path as base name", "1", {"../md_bedien Operation"}, MdText::kConfigKeyWords},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeList(c.count, c.entries);
    // Messages of earlier cases are dropped, so saw() answers for this list alone.
    sink_.shown.clear();
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(lastLoad, LoadResult::kNoConfiguration);
    EXPECT_TRUE(sink_.saw(c.message));
    EXPECT_TRUE(docUi_.configShown.empty());
  }
  // Here the Name entry does not match the list's own file name, md_fenster.def.
  suite::testing::writeCrLf(file("md_fenster.def"), "[Allgemein]\nName=other.def\nAnzK=1\n");
  EXPECT_EQ(open(), nullptr);
  EXPECT_TRUE(sink_.saw(MdText::kConfigListName));
}

TEST_F(ConfigTest, WithoutAListTheStandardFilesServeAndTheChangeCommandIsOff) {
  platform::fs::removeFile(file("md_fenster.def"));
  {
    // The standard family comes as a binary window file only.
    std::vector<CParamDefTabelle> tables(3);
    for (std::size_t p = 0; p < 3; ++p) ASSERT_EQ(tables[p].Load(file(set_.panelNames[p])), 0);
    CFensterliste list(3, folder(), tables.data(), nullptr);
    // Compiled first, then written: the binary file must hold window 21, which the last check
    // finds again through the document.
    ASSERT_EQ(list.CompileDefinitions(folder(), "fwind_md.ini"), 0);
    ASSERT_EQ(list.WriteBinaryFiles(file("mdwind.bin"), file("mdbmp.bin")), 0);
  }
  CMDDoc* doc = open();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->Konfig().GetCurrentIndex(), -1);
  EXPECT_FALSE(doc->OnUpdateChangeConfiguration());
  EXPECT_TRUE(docUi_.configShown.empty());
  EXPECT_NE(doc->GetFensterliste()->FindWindow(21), nullptr);
}

TEST_F(ConfigTest, ASingleConfigurationIsTakenWithoutTheDialog) {
  writeList("1", {"md_bedien Operation"});
  ASSERT_NE(open(), nullptr);
  EXPECT_TRUE(docUi_.configShown.empty());
  // With one entry there is no other configuration to change to, so the command stays off.
  EXPECT_FALSE(doc_->OnUpdateChangeConfiguration());
}

TEST_F(ConfigTest, AVanishedConfigurationIsReportedAndTheDialogAsks) {
  // md_alt is not in the list, so the dialog opens with no row preselected (-1) and the scripted
  // answer 0 picks the first.
  remember("md_alt");
  docUi_.configAnswer = 0;
  ASSERT_NE(open(), nullptr);
  EXPECT_TRUE(sink_.saw(MdText::kConfigVanished));
  EXPECT_NE(sink_.texts.front().find("md_alt"), std::string::npos);
  EXPECT_EQ(docUi_.configShown, std::vector<int>{-1});
  EXPECT_EQ(doc_->Konfig().GetCurrentIndex(), 0);
}

TEST_F(ConfigTest, TheCodeIsAskedOnceAcrossTheChangeAndTheReopen) {
  docUi_.configAnswer = 0;
  ASSERT_NE(open(), nullptr);
  EXPECT_TRUE(doc_->OnUpdateChangeConfiguration());
  // A wrong code keeps the dialog open; the right one applies the configuration.
  docUi_.configAnswer = 1;
  // The fake dialog tries the entries in turn within one run: the first differs in its last letter
  // and brings the message, the second is accepted. That makes one message and one dialog.
  docUi_.codeEntries = {{"K7Q2M4PY", false}, {kServiceCode, false}};
  doc_->OnChangeConfiguration();
  EXPECT_EQ(sink_.count(MdText::kWrongCode), 1);
  EXPECT_EQ(docUi_.codeDialogs, 1);
  EXPECT_FALSE(docUi_.masterOffered);  // the change command never offers the master code
  EXPECT_EQ(docUi_.reopened, std::vector<int>{0});
  // No code ever reaches a message.
  for (const std::string& t : sink_.texts) EXPECT_EQ(t.find(kServiceCode), std::string::npos);

  // The project view reopens: the stored configuration, no code asked.
  close();
  // With no entries a code dialog would end as cancelled, so an open that succeeds shows that none
  // was needed.
  docUi_.codeEntries.clear();
  ASSERT_NE(open(), nullptr);
  EXPECT_EQ(doc_->Konfig().GetCurrentIndex(), 1);
  EXPECT_EQ(docUi_.codeDialogs, 1);
  EXPECT_NE(doc_->GetFensterliste()->FindWindow(21), nullptr);

  // The next program start asks again; cancelling opens nothing.
  close();
  // The flag is static and outlives the document; setting it stands for a fresh program start. The
  // entries are still empty, so the dialog that now comes is cancelled and the open fails.
  CMDKonfigDlg::SetFirstChoice(true);
  EXPECT_EQ(open(), nullptr);
  EXPECT_EQ(lastLoad, LoadResult::kNoConfiguration);
  EXPECT_EQ(docUi_.codeDialogs, 2);
}

TEST_F(ConfigTest, TheFirstConfigurationsCodeIsTheMasterCode) {
  writeList("2", {"md_bedien Operation MASTER01", "md_service Service K7Q2M4PX"});
  remember("md_service");
  // The true ticks the master option. The accepted master code selects the first configuration
  // instead of the remembered service one, and that choice is stored.
  docUi_.codeEntries = {{"MASTER01", true}};
  ASSERT_NE(open(), nullptr);
  EXPECT_TRUE(docUi_.masterOffered);
  EXPECT_EQ(doc_->Konfig().GetCurrentIndex(), 0);
  EXPECT_EQ(platform::profile::getString(file("md_wini.ini"), "Allgemein", "Konfig", ""), "md_bedien");
}

TEST_F(ConfigTest, AnUnusableConfigurationIsNeitherPreselectedNorApplied) {
  writeList("2", {"md_bedien Operation", "md_leer Empty"});
  remember("md_leer");
  // No row is scripted yet, so a dialog would be cancelled and the document refuses to open.
  EXPECT_EQ(open(), nullptr);
  EXPECT_EQ(lastLoad, LoadResult::kNoConfiguration);
  EXPECT_TRUE(sink_.saw(MdText::kConfigUnusable));

  // Preselection in the dialog: the remembered one is unusable, none is selected.
  platform::fs::removeFile(file("md_wini.ini"));
  docUi_.configAnswer = 0;
  ASSERT_NE(open(), nullptr);
  // Remembered after the open, so that the change command and not the open meets the unusable
  // entry.
  remember("md_leer");
  docUi_.configAnswer = -1;  // OK without a selection
  doc_->OnChangeConfiguration();
  EXPECT_EQ(docUi_.configShown.back(), -1);
  EXPECT_TRUE(docUi_.reopened.empty());
}

TEST_F(ConfigTest, CodeEntriesAreCheckedExactly) {
  struct Case {
    const char* entry;
    bool master;
    CodeCheck expected;
  };
  // Case and a trailing blank count. The master option selects the code compared against: the
  // right service code with the option ticked is wrong, and so is the master code without it.
  const Case cases[] = {
      {"K7Q2M4PX", false, CodeCheck::kAccepted}, {"k7q2m4px", false, CodeCheck::kWrong},
      {"K7Q2M4PX ", false, CodeCheck::kWrong},   {"MASTER01", false, CodeCheck::kWrong},
      {"MASTER01", true, CodeCheck::kMaster},    {"K7Q2M4PX", true, CodeCheck::kWrong},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckAccessCode(c.entry, c.master, "K7Q2M4PX", "MASTER01"), c.expected) << c.entry << c.master;
  // An empty code accepts an empty entry.
  EXPECT_EQ(CheckAccessCode("", false, "", "MASTER01"), CodeCheck::kAccepted);
}

}  // namespace
}  // namespace masks::testing
