// The recording window on the offscreen platform: the set-up as text, the
// start command's state, the entries of the divider and trigger dialogs,
// and the texts in both languages.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>

#include "curves/core/CXYDoc.h"
#include "curves/core/RecordingConstants.h"
#include "curves/core/tests/RecordingTestSupport.h"
#include "curves/ui/CMDIXyHelpWnd.h"
#include "curves/ui/CXYDividerDlg.h"
#include "curves/ui/CXYTriggerDlg.h"
#include "curves/ui/CXYvw.h"
#include "curves/ui/XyUiConstants.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "platform/ui/tests/UiTestSupport.h"

namespace curves::ui {
namespace {

using curves::testing::XyRef;

// Unlike a fixture that opens its window at once, this one leaves that to `open`, so each test can
// store channel lists and choose a link first. The dialog tests open no window at all.
class RecordingWindowTest : public ::testing::Test {
 protected:
  // The library must be loaded and set before a window or dialog is built. The hook rejects each
  // modal dialog, so nothing blocks.
  RecordingWindowTest() {
    platform::setProgramFolder(CURVES_UI_RES);
    EXPECT_TRUE(library.load("d_mres.dll")) << library.errorText();
    platform::ui::setResourceLibrary(&library);
    platform::ui::setModalHook([](QDialog&) { return QDialog::Rejected; });
  }
  // `window` may be null here, which delete accepts. It goes before the library pointer is
  // cleared, so the window never outlives its resources.
  ~RecordingWindowTest() override {
    delete window;
    platform::ui::setModalHook({});
    platform::ui::setResourceLibrary(nullptr);
    platform::setProgramFolder("");
  }
  // Takes over the link; null means no link. The old pointer is simply overwritten, so a test that
  // opens a second window has to delete the first one itself.
  void open(std::unique_ptr<RecordingLink> link) {
    auto* frame = new CMDIXyHelpWnd(std::make_unique<CXYDoc>(f.context()), std::move(link), nullptr, nullptr,
                                    [](masks::diag::ParaListeModel&) { return 2; });
    area.addSubWindow(frame);
    window = frame;
  }

  // Declared first so that the application object exists before the QMdiArea member is
  // constructed.
  struct AppFirst {
    AppFirst() { platform::ui::test::app(); }
  } appFirst;
  platform::res::ResourceLibrary library;
  curves::testing::XyFolder f;
  curves::testing::XyLog log;
  QMdiArea area;
  CMDIXyHelpWnd* window = nullptr;
};

TEST_F(RecordingWindowTest, ShowsTheSetUpAndStartsOnlyWithChannelsAndALink) {
  open(nullptr);
  EXPECT_EQ(window->windowTitle(), "Aufzeichnung");
  EXPECT_EQ(window->view().lines().first(), "Es sind keine Aufzeichnungskanäle gewählt.");
  EXPECT_FALSE(window->view().commandEnabled(XyCmd::kStart));
  // The pointer is also set to null, since a failing ASSERT before the next `open` would otherwise
  // leave the destructor deleting the same window twice.
  delete window;
  window = nullptr;

  // The lists are stored before the second window is opened, so that it finds them on opening.
  ASSERT_EQ(curves::testing::StoreXyList(f, kXyChannelList, {XyRef(0x13, 0x2000), XyRef(0x11, 0x1234)}), 0);
  ASSERT_EQ(curves::testing::StoreXyList(f, kXyTriggerList, {XyRef(0x12, 0x1001)}), 0);
  auto link = std::make_unique<curves::testing::FakeRecordingLink>();
  // Ownership moves into the window, so the plain pointer is kept to change the link later. It is
  // valid only while that window lives.
  auto* fake = link.get();
  open(std::move(link));
  EXPECT_TRUE(window->view().commandEnabled(XyCmd::kStart));
  // Nothing is told to the window, yet the command is disabled at once: its state follows the link
  // at the time of asking, not at opening.
  fake->connected = false;
  EXPECT_FALSE(window->view().commandEnabled(XyCmd::kStart));
  const QStringList lines = window->view().lines();
  // Guards the fixed indexes below, which would otherwise read past the end of a short list.
  ASSERT_GE(lines.size(), 10);
  EXPECT_EQ(lines[0], "Aufzeichnungskanäle:");
  EXPECT_EQ(lines[1], "Druck");  // sorted
  EXPECT_EQ(lines[2], "Sollwert");
  EXPECT_EQ(lines[4], "Triggerkanal:");
  EXPECT_EQ(lines[6], "Triggerart: Pegel überschritten");
  EXPECT_EQ(lines[7], "Triggerpegel:   0.000 ");
  EXPECT_EQ(lines.last(), "Abtastteiler: 1");
  EXPECT_TRUE(log.messages().empty());
}

// Valid dividers run from 1 to 2147483647, the largest signed 32-bit number. The cases sit on both
// sides of each end where possible, with text that is not a number, or is empty, in between.
TEST_F(RecordingWindowTest, DividerEntriesOutsideTheRangeAreRefused) {
  struct Case {
    const char* text;
    bool taken;
  };
  for (const Case& c : {Case{"0", false}, Case{"12a", false}, Case{"", false}, Case{"-3", false},
                        Case{"2147483648", false}, Case{"12", true}, Case{"2147483647", true}}) {
    // Cleared per case, so that the count of one message below belongs to this entry alone.
    log.events.clear();
    // Starts at 5, a value that no case enters, so a restored 5 can come only from the old
    // setting.
    CXYDividerDlg dialog(5);
    auto* edit = dialog.controlAs<QLineEdit>(XyCtl::kDivider);
    ASSERT_NE(edit, nullptr);
    edit->setText(c.text);
    EXPECT_EQ(dialog.check(), c.taken) << c.text;
    if (c.taken) {
      // Compared as text, so a number that was cut or wrapped on the way would show up.
      EXPECT_EQ(QString::number(dialog.divider()), c.text);
      continue;
    }
    // A refusal has to restore both sides: the stored divider and the text in the field.
    EXPECT_EQ(dialog.divider(), 5) << c.text;
    EXPECT_EQ(edit->text(), "5") << c.text;
    ASSERT_EQ(log.messages().size(), 1u) << c.text;
    // Entries that are no number and numbers out of range give the same message, with the limits 1
    // and 2147483647 at its end.
    EXPECT_EQ(log.messages()[0], "msg 12002 12013 12003\n 1  2147483647") << c.text;
  }
}

TEST_F(RecordingWindowTest, TriggerEntries) {
  XyTriggerValues v;
  v.channelName = "Druck";
  v.level = true;
  v.triggerLevel = 1.5;
  v.postTrigger = 20;
  v.mode = 3;
  // The level field shows 1.5 rounded to a whole number, but that display does not change the
  // stored value, as the check after "x1" shows.
  CXYTriggerDlg dialog(v);
  auto* post = dialog.controlAs<QLineEdit>(XyCtl::kPostTrigger);
  auto* level = dialog.controlAs<QLineEdit>(XyCtl::kLevel);
  ASSERT_TRUE(post && level);
  // Digits and decimals "not applicable" show the level as 1 and 0 do.
  EXPECT_EQ(level->text(), "02");
  EXPECT_EQ(post->text(), "20.0");
  // Mode 3 is the second entry of the box and mode 2 the first, so here the mode is the index plus
  // 2.
  EXPECT_EQ(dialog.controlAs<QComboBox>(XyCtl::kMode)->currentIndex(), 1);
  // Just above the limit of 100.0: refused, and the field goes back to 20.0. The limit itself is
  // accepted below.
  post->setText("100.5");
  EXPECT_FALSE(dialog.checkPostTrigger());
  EXPECT_EQ(post->text(), "20.0");
  post->setText("100");
  EXPECT_TRUE(dialog.checkPostTrigger());
  EXPECT_EQ(dialog.values().postTrigger, 100.0);
  // No number, so the check fails and the level stays 1.5.
  level->setText("x1");
  EXPECT_FALSE(dialog.checkLevel());
  EXPECT_EQ(dialog.values().triggerLevel, 1.5);
  // The level may be negative and keeps its decimals.
  level->setText("-2.25");
  EXPECT_TRUE(dialog.checkLevel());
  EXPECT_EQ(dialog.values().triggerLevel, -2.25);
  dialog.controlAs<QComboBox>(XyCtl::kMode)->setCurrentIndex(0);
  EXPECT_EQ(dialog.values().mode, 2);
  // Exactly two messages for the two refusals, in that order: the post-trigger one names its
  // limits, the level one has none. The accepted entries add nothing.
  EXPECT_EQ(log.messages(), (std::vector<std::string>{"msg 12002 12013 12003\n  0.0  100.0", "msg 12002"}));
}

TEST(RecordingTexts, BothLanguagesHoldTheWindowsTextsMenuAndDialogs) {
  platform::setProgramFolder(CURVES_UI_RES);
  platform::res::ResourceLibrary german, english;
  ASSERT_TRUE(german.load("d_mres.dll")) << german.errorText();
  ASSERT_TRUE(english.load("e_mres.dll")) << english.errorText();
  for (const auto* lib : {&german, &english}) {
    // The ids are walked as one unbroken range, so a new id inside it is checked without a change
    // here. The four skipped below are not looked up.
    for (int id = XyText::kWriteFailed; id <= XyText::kTooManyChannels; ++id) {
      if (id == 12001 || id == 12008 || id == 12011 || id == 12012) continue;
      EXPECT_TRUE(lib->string(static_cast<std::uint32_t>(id))) << id;
    }
    // Menu and dialogs are asked of both libraries, so one added in a single language fails.
    EXPECT_NE(lib->menu(XyDlg::kTemplate), nullptr);
    for (int id : {XyDlg::kDivider, XyDlg::kTrigger, XyDlg::kStatus, XyDlg::kWait})
      EXPECT_NE(lib->dialog(static_cast<std::uint32_t>(id)), nullptr) << id;
  }
  platform::setProgramFolder("");
}

}  // namespace
}  // namespace curves::ui
