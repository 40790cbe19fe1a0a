// The viewer's main window on the offscreen platform, with temporary
// configuration and data folders: opening, the window limit, unnamed and
// computed curve numbering, the curve clipboard, saving in both formats,
// the recent files and the clipboard copy.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QIcon>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

#include "platform/progdir/ProgramFolder.h"
#include "platform/settings/ConfigFolder.h"
#include "platform/settings/SettingsStore.h"
#include "platform/testing/FileBytes.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "viewer/core/Grafikfilter.h"
#include "viewer/core/Kurven.h"
#include "viewer/ui/KurvanaConstants.h"
#include "viewer/ui/KurvanaTexts.h"
#include "viewer/ui/TEinstellungForm.h"
#include "viewer/ui/TKurvanaForm.h"
#include "viewer/ui/TLegendGrid.h"
#include "viewer/ui/TXYForm.h"
#include "viewer/ui/TZanXYGraph.h"

namespace viewer::ui {
namespace {

// Drives a real main window and checks what it leaves behind: open recording windows, files on
// disk and the messages it raised. SetUp redirects the configuration and data folders into a
// temporary directory and installs a message hook before it builds the form, so nothing waits for
// a user. A test writes small recordings through recording(), hands their paths to the form and
// compares counts, titles and reloaded values. The hook stores texts in messages_ and answers with
// answer_, the two fields through which the form and a test talk about questions. Some tests drop
// the fixture's form and build their own on prepared settings or another program path.
class KurvanaFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::test::app();
    ASSERT_TRUE(dir_.isValid());
    platform::settings::setConfigFolder(dir_.filePath(QStringLiteral("config")));
    qputenv("XDG_DATA_HOME", dir_.filePath(QStringLiteral("data")).toUtf8());
    // The hook reads answer_ when a message comes up, not when it is installed, so a test can
    // change the answer between two calls. It captures this and therefore must not outlive the
    // fixture.
    platform::ui::setMessageHook([this](const platform::ui::MessageRequest& r) {
      messages_ << r.text;
      return answer_;
    });
    // Built last, so that whatever the form reads or writes already goes to the temporary folders
    // and its messages reach the hook.
    form_ = std::make_unique<TKurvanaForm>(QStringLiteral("/opt/kurvana/Kurvana"));
    form_->resize(900, 700);
    form_->show();
  }
  void TearDown() override {
    // The form goes first, while the hook and the temporary configuration folder are still in
    // place for anything it does on closing. A test that has already reset form_ can still pass
    // here, as resetting an empty pointer does nothing.
    form_.reset();
    platform::ui::setMessageHook({});
    platform::settings::setConfigFolder(QString());
  }
  // A recording of `samples` values at `interval` ms with two curves.
  QString recording(const QString& name, int samples = 5, double interval = 1.0) {
    TKurven set;
    set.WerteanzahlAendern(true, samples);
    set.SetZeitabstand(interval);
    for (int c = 0; c < 2; ++c) {
      TKurve* k = set.Hinzufuegen();
      k->SetName("K" + std::to_string(c));
      // Curve c holds 0.25 * i - c, so K1 starts -1, -0.75, -0.5. Quarters have an exact binary
      // form, which lets tests compare reloaded values with EXPECT_EQ instead of a tolerance.
      for (int i = 0; i < samples; ++i) k->SetzeWert(i, 0.25 * i - c);
    }
    const QString path = dir_.filePath(name);
    SaveRecording(set, path.toStdString());
    return path;
  }
  QString path(const QString& name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
  std::unique_ptr<TKurvanaForm> form_;
  QStringList messages_;
  // No is the default answer to every question; a test that needs another sets it before the call
  // that asks.
  int answer_ = platform::ui::kIdNo;
};

TEST_F(KurvanaFormTest, OpeningAnOpenFileReopensIt) {
  const QString a = recording(QStringLiteral("a.GRA"));
  TXYForm* first = form_->OpenRecording(a);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Chart().Kurven().Anzahl(), 2);
  EXPECT_FALSE(first->Modified());
  EXPECT_TRUE(form_->Action("SpeichernUnterAction")->isEnabled());
  // The second opening yields a new window in place of the first. From here on the pointer in
  // first may dangle, so it is not used again.
  TXYForm* again = form_->OpenRecording(a);
  ASSERT_NE(again, nullptr);
  // Lets pending events run before the windows are counted, so that a closing still queued does
  // not show as a second window.
  QApplication::processEvents();
  EXPECT_EQ(form_->RecordingWindows(), QList<TXYForm*>{again});
  EXPECT_EQ(form_->RecentFiles().entries(), QStringList{a});
  EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(KurvanaFormTest, BadFilesAreReportedAndLeaveTheRecentList) {
  const QString a = recording(QStringLiteral("a.GRA"));
  form_->OpenRecording(a);
  const QString bad = path(QStringLiteral("bad.GRA"));
  // A header that announces one channel and then ends, without even a final line break.
  suite::testing::writeBytes(bad.toStdString(),
                             "Kennung: ZAN_WINGRAFIK\r\nVersionsnummer: 1\r\nKanalanzahl: 1");
  // Put into the list by hand: without this, the later check that the bad file is not listed would
  // hold even if a failed opening removed nothing.
  form_->RecentFiles().add(bad);
  EXPECT_EQ(form_->OpenRecording(bad), nullptr);
  // Failing to open gives a null pointer and one message per file, for a missing file as for a
  // damaged one, which makes two messages in all.
  EXPECT_EQ(form_->OpenRecording(path(QStringLiteral("missing.GRF"))), nullptr);
  ASSERT_EQ(messages_.size(), 2);
  EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("Fehler beim Öffnen der Aufzeichnung!\r")))
      << messages_[0].toStdString();
  // Only the entry of the failed file is dropped; the recording opened before it stays listed and
  // its window stays open.
  EXPECT_EQ(form_->RecentFiles().entries(), QStringList{a});
  EXPECT_EQ(form_->RecordingWindows().size(), 1);
  // A switch and a missing file on the command line open nothing and say nothing.
  form_->OpenArguments({QStringLiteral("-AUTOMATION"), path(QStringLiteral("gone.GRA"))});
  EXPECT_EQ(messages_.size(), 2);
  EXPECT_EQ(form_->RecordingWindows().size(), 1);
}

TEST_F(KurvanaFormTest, WindowLimitClosesTheWindowActivatedLongestAgo) {
  form_->Settings().WriteOption(kOptMaxMdiChild.name, true);
  // The count takes effect only together with the switch above, so both are written before the
  // first window opens.
  form_->Settings().WriteOptionInteger(kOptMaxMdiChildCount, 2);
  TXYForm* a = form_->OpenRecording(recording(QStringLiteral("a.GRA")));
  TXYForm* b = form_->OpenRecording(recording(QStringLiteral("b.GRA")));
  form_->mdiArea()->setActiveSubWindow(a);  // b is now the oldest
  // A QPointer turns null when its object is destroyed, so the test can ask whether b is gone
  // without touching freed memory.
  QPointer<TXYForm> watchB = b;
  // With a limit of 2 and the activation order b, a, the third window pushes out b. Closing by
  // order of opening would have removed a instead.
  TXYForm* c = form_->OpenRecording(recording(QStringLiteral("c.GRA")));
  QApplication::processEvents();
  // Outside a running event loop processEvents leaves deleteLater requests pending. They have to
  // be sent explicitly, or watchB would still point to a closed window.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watchB.isNull());
  const QList<TXYForm*> left = form_->RecordingWindows();
  EXPECT_EQ(left.size(), 2);
  EXPECT_TRUE(left.contains(a) && left.contains(c));
}

TEST_F(KurvanaFormTest, UnnamedRecordingsCountOnFromTheHighestNumber) {
  TXYForm* first = form_->NewRecording();
  EXPECT_EQ(first->windowTitle(), QStringLiteral("ohne Namen 0"));
  EXPECT_TRUE(first->Modified());
  // The next number comes from the titles in use, not from a count of windows: with 0 and 3
  // present the result is 4, where counting the two windows would give 2.
  form_->NewRecording()->setWindowTitle(QStringLiteral("ohne Namen 3"));
  EXPECT_EQ(form_->NewRecording()->windowTitle(), QStringLiteral("ohne Namen 4"));
}

TEST_F(KurvanaFormTest, ComputedCurvesAndTheCurveClipboard) {
  // 1000 samples, so that the recording of 999 further down differs by just one value.
  TXYForm* w = form_->OpenRecording(recording(QStringLiteral("a.GRA"), 1000));
  // A reference to the chart's own set, so the counts below include curves added later without
  // fetching it again.
  TKurven& set = w->Chart().Kurven();
  form_->AddComputedCurve(*w, QStringLiteral("N*2"));
  form_->AddComputedCurve(*w, QStringLiteral("VALUE(0,N)+1"));
  // A formula that cannot be evaluated still adds its curve and takes the next number. Two
  // recorded and three computed curves make the five expected below.
  form_->AddComputedCurve(*w, QStringLiteral("SIN("));  // added, with the error shown
  ASSERT_EQ(set.Anzahl(), 5);
  EXPECT_EQ(set.Kurve(2)->Name(), "Berechnete Kurve #0");
  EXPECT_EQ(set.Kurve(3)->Name(), "Berechnete Kurve #1");
  EXPECT_EQ(set.Kurve(4)->Name(), "Berechnete Kurve #2");
  // N is the sample index, counted from 0: at index 3, N*2 gives 6.
  EXPECT_EQ(set.Kurve(2)->Rohwert(3), 6.0);
  // VALUE(0,N) reads curve 0 at the same index: 0.25 * 4 - 0 = 1, and adding 1 gives 2.
  EXPECT_EQ(set.Kurve(3)->Rohwert(4), 2.0);
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("Fehler beim Berechnen der Kurve. \n")));

  // Pasting is unavailable until a curve has been copied; the action must follow the curve
  // clipboard and not just the open window.
  EXPECT_FALSE(form_->Action("EineKurveEinfuegenAction")->isEnabled());
  form_->CopyCurve(*w);
  EXPECT_TRUE(form_->Action("EineKurveEinfuegenAction")->isEnabled());
  TXYForm* shorter = form_->OpenRecording(recording(QStringLiteral("b.GRA"), 999));
  // A curve of 1000 values does not fit a set of 999: the paste is refused with a message, the
  // second so far, and the target keeps its two curves.
  EXPECT_FALSE(form_->PasteCurve(*shorter));
  EXPECT_EQ(shorter->Chart().Kurven().Anzahl(), 2);
  EXPECT_EQ(messages_.size(), 2);
  // The refusal did not empty the curve clipboard, so the same curve still goes into the window it
  // came from.
  EXPECT_TRUE(form_->PasteCurve(*w));
  EXPECT_EQ(set.Anzahl(), 6);
}

TEST_F(KurvanaFormTest, SavedRecordingsReopenWithEqualValues) {
  TXYForm* w = form_->OpenRecording(recording(QStringLiteral("a.GRA")));
  // Both formats are written from the same window, one after the other, so the second save also
  // starts from a window already renamed by the first.
  for (const QString& name : {QStringLiteral("copy.GRA"), QStringLiteral("copy.GRF")}) {
    ASSERT_TRUE(form_->SpeichernUnter(*w, path(name)));
    EXPECT_EQ(w->windowTitle(), path(name));
    EXPECT_FALSE(w->Modified());
    TKurven back;
    // Loaded into a fresh set straight from the file, so the comparison does not depend on what
    // the window still holds in memory.
    LoadRecording(back, path(name).toStdString());
    ASSERT_EQ(back.Anzahl(), 2);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(back.Kurve(1)->Rohwert(i), 0.25 * i - 1) << name.toStdString();
  }
}

TEST_F(KurvanaFormTest, AGrfThatWouldChangeTheTimeBaseIsOfferedAsGra) {
  // 0.4 ms is not a whole number of milliseconds, which is what makes the GRF target raise a
  // question.
  TXYForm* w = form_->OpenRecording(recording(QStringLiteral("fine.GRA"), 5, 0.4));
  // Cancel must stop the save before a file appears under the requested name.
  answer_ = platform::ui::kIdCancel;
  EXPECT_FALSE(form_->SaveAs(*w, path(QStringLiteral("x.GRF"))));
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("x.GRF"))));
  // Yes saves under the same name with the other extension: x.GRF becomes x.GRA, in the window
  // title as on disk, and no x.GRF is left beside it.
  answer_ = platform::ui::kIdYes;
  EXPECT_TRUE(form_->SaveAs(*w, path(QStringLiteral("x.GRF"))));
  EXPECT_EQ(w->windowTitle(), path(QStringLiteral("x.GRA")));
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("x.GRF"))));
  TKurven back;
  LoadRecording(back, path(QStringLiteral("x.GRA")).toStdString());
  // The interval comes back as exactly 0.4, which is the point of switching the format.
  EXPECT_EQ(back.Zeitabstand(), 0.4);
  // One question per attempt: the cancelled one and the accepted one.
  EXPECT_EQ(messages_.size(), 2);
  EXPECT_TRUE(messages_[0].contains(QStringLiteral("0.4 ms"))) << messages_[0].toStdString();
  // A whole-millisecond recording is saved as GRF without a question.
  TXYForm* whole = form_->OpenRecording(recording(QStringLiteral("whole.GRA")));
  EXPECT_TRUE(form_->SaveAs(*whole, path(QStringLiteral("w.GRF"))));
  EXPECT_EQ(messages_.size(), 2);
}

TEST_F(KurvanaFormTest, AddingCurvesTakesMatchingFilesAndNothingOfOthers) {
  TXYForm* w = form_->OpenRecording(recording(QStringLiteral("a.GRA")));
  const QString other = recording(QStringLiteral("other.GRA"), 6);
  const QString same = recording(QStringLiteral("same.GRA"));
  // The file with 6 samples comes first, so the test also shows that refusing it does not end the
  // run. Only the two curves of the matching file are added: 2 + 2 = 4.
  form_->AddCurves(*w, {other, same});
  EXPECT_EQ(w->Chart().Kurven().Anzahl(), 4);
  EXPECT_TRUE(w->Modified());
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].contains(QStringLiteral("Werteanzahl"))) << messages_[0].toStdString();
}

TEST_F(KurvanaFormTest, AStoredStateThatDoesNotRestoreLeavesTheDefaults) {
  // The fixture's window has to be gone before the store is prepared, so that two main windows do
  // not share one configuration.
  form_.reset();
  platform::settings::SettingsStore store(QStringLiteral("\\Software\\Zandrel\\Kurvana\\V1.0\\"));
  // Bytes that are no usable window geometry. The form must fall back to its default size instead
  // of failing or taking on a broken one.
  store.writeBinary(QStringLiteral("State"), QStringLiteral("Geometry"), QByteArray(587, 'x'));
  // A valid setting next to the unusable one. It must still be honoured, so a bad geometry does
  // not throw away the other stored options; the grid, for which nothing is stored, keeps its
  // default.
  store.writeInt(QStringLiteral("Options"), QStringLiteral("ShowLegend"), 0);
  TKurvanaForm form(QStringLiteral("/opt/kurvana/Kurvana"));
  form.show();
  EXPECT_EQ(form.size(), QSize(640, 480));
  EXPECT_FALSE(form.Action("LegendeAnzeigenAction")->isChecked());
  EXPECT_TRUE(form.Action("GitternetzAnzeigenAction")->isChecked());
}

// The program's own icon from the program folder's data, on the main window
// and on the recording windows inside it (not the toolkit's).
TEST_F(KurvanaFormTest, WindowsShowTheProgramsIcon) {
  form_.reset();
  // The icon is looked up from the program path, so this form gets a path inside the source tree's
  // data in place of the fixture's invented one.
  TKurvanaForm form(QStringLiteral(SUITE_SOURCE_DIR "/progdata/Kurvana"));
  form.show();
  const QIcon shipped(QStringLiteral(SUITE_SOURCE_DIR "/progdata/Kurvana.png"));
  ASSERT_FALSE(shipped.isNull());
  ASSERT_FALSE(form.windowIcon().isNull());
  // Compared as rendered pixels, because two icons loaded separately have different cache keys
  // even when they show the same picture.
  EXPECT_EQ(form.windowIcon().pixmap(64).toImage(), shipped.pixmap(64).toImage());
  TXYForm* window = form.OpenRecording(recording(QStringLiteral("a.GRA")));
  ASSERT_NE(window, nullptr);
  // Here the keys can be compared: copies of one QIcon share its key, so equality shows that the
  // recording window uses the main window's icon itself.
  EXPECT_EQ(window->windowIcon().cacheKey(), form.windowIcon().cacheKey());
}

TEST_F(KurvanaFormTest, AFailedSaveKeepsTheOldFilesAndSaysSo) {
  TXYForm* w = form_->OpenRecording(recording(QStringLiteral("a.GRA")));
  // The description beside the target cannot be replaced (read-only).
  const QString target = path(QStringLiteral("x.GRA"));
  const QString description = path(QStringLiteral("x.TXT"));
  suite::testing::writeBytes(target.toStdString(), "old");
  suite::testing::writeBytes(description.toStdString(), "old text");
  std::filesystem::permissions(description.toStdString(), std::filesystem::perms::owner_read);
  EXPECT_FALSE(form_->SpeichernUnter(*w, target));
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].startsWith(
      QStringLiteral("Fehler beim Erstellen der Grafikdatei oder beim Kopieren der Beschreibungsdatei!\r")));
  // The recording and its description are replaced together or not at all: although only the
  // description is blocked, the target keeps its old bytes too.
  EXPECT_EQ(suite::testing::readBytes(target.toStdString()), "old");
  EXPECT_EQ(suite::testing::readBytes(description.toStdString()), "old text");
  // The title is the window's file name, so after a failed save it must not name a file that does
  // not hold this recording.
  EXPECT_NE(w->windowTitle(), target);
}

TEST_F(KurvanaFormTest, ClipboardCopyCarriesTableSvgAndPicture) {
  TXYForm* w = form_->OpenRecording(recording(QStringLiteral("a.GRA"), 3));
  form_->CopyToClipboard(*w);
  // The clipboard owns the returned object; the test only reads it and must not delete it.
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  // The header row ends with a tab before the line break, as each column is closed by one, the
  // last included.
  EXPECT_TRUE(data->text().startsWith(QStringLiteral("Name\tZeit\tK0\tK1\t\r\n")));
  EXPECT_TRUE(data->hasImage());
  EXPECT_TRUE(data->data(QStringLiteral("image/svg+xml")).contains("<svg"));
  EXPECT_TRUE(w->Chart().CursorLine);  // restored after the picture
}

TEST_F(KurvanaFormTest, HelpGoesToThePagesOfKurvanaD) {
  std::vector<platform::ui::HelpRequest> requests;
  platform::ui::setHelpHook([&](const platform::ui::HelpRequest& r) {
    requests.push_back(r);
    return true;
  });
  form_->Action("HilfethemenAction")->trigger();
  form_->Action("TastaturAction")->trigger();
  // The hook refers to a local vector, so it is removed before that vector goes out of scope.
  platform::ui::setHelpHook({});
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(QString::fromStdString(requests[0].file).endsWith(QStringLiteral("/KurvanaD.chm")));
  // The help topics open the file by its start topic, the keyboard entry by a context number, here
  // 330.
  EXPECT_EQ(requests[0].command, platform::ui::kHelpDisplayTopic);
  EXPECT_EQ(requests[1].command, platform::ui::kHelpContext);
  EXPECT_EQ(requests[1].context, 330u);
}

// F1 shows the topic of the page with the focus, else of its window: the
// settings dialog's pages, the recording window, the main window.
TEST_F(KurvanaFormTest, F1ShowsTheTopicOfThePageWithTheFocus) {
  std::vector<std::uint32_t> contexts;
  platform::ui::setHelpHook([&](const platform::ui::HelpRequest& r) {
    contexts.push_back(r.context);
    return true;
  });
  const auto pressF1 = [](QWidget& window) {
    // Makes this window the active one by hand, so that focusWidget() finds the widget focused in
    // it. The key goes to that widget, as the topic is worked out from there; the window itself is
    // only the fallback when nothing has the focus.
    QApplication::setActiveWindow(&window);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_F1);
  };
  TEinstellungForm& settings = form_->SettingsForm();
  settings.show();
  auto* pages = settings.findChild<QTabWidget*>();
  ASSERT_NE(pages, nullptr);
  pages->setCurrentIndex(1);
  // The focus lies on a control inside the second page, which gives 420; the tab bar with the
  // first page shown gives 400.
  settings.findChild<QCheckBox*>(QStringLiteral("AnzCheckBox"))->setFocus();
  pressF1(settings);
  pages->setCurrentIndex(0);
  pages->tabBar()->setFocus();
  pressF1(settings);
  settings.hide();
  TXYForm* w = form_->OpenRecording(recording(QStringLiteral("f1.GRA")));
  ASSERT_NE(w, nullptr);
  // The legend sits inside a recording window, so the key reports 320, although it is the main
  // window that is made active.
  w->Legend().setFocus();
  pressF1(*form_);
  platform::ui::setHelpHook({});
  EXPECT_EQ(contexts, (std::vector<std::uint32_t>{420, 400, 320}));
}

// The German texts follow today's spelling ("dass", not "daß").
TEST_F(KurvanaFormTest, GermanTextsUseTodaysSpelling) {
  ASSERT_TRUE(SelectLanguage(QStringLiteral("EXE")));
  // The text table is expanded to its bare names, so a text added to it is checked here without a
  // change to this test.
  const TextId ids[] = {
#define KURVANA_TEXT_ID_ONLY(name, number, text) name,
      KURVANA_TEXTS(KURVANA_TEXT_ID_ONLY)
#undef KURVANA_TEXT_ID_ONLY
  };
  for (const TextId id : ids)
    EXPECT_FALSE(Txt(id).contains(QString::fromUtf8("daß"))) << Txt(id).toStdString();
}

// F1 with a menu open shows the menu's topic; a submenu and the recent
// files share the file menu's.
TEST_F(KurvanaFormTest, F1InAnOpenMenuShowsTheMenusTopic) {
  form_->OpenRecording(recording(QStringLiteral("m.GRA")));  // a recent file in the file menu
  std::vector<std::uint32_t> contexts;
  platform::ui::setHelpHook([&](const platform::ui::HelpRequest& r) {
    contexts.push_back(r.context);
    return true;
  });
  std::vector<QMenu*> menus;
  for (QAction* a : form_->menuBar()->actions())
    if (a->menu()) menus.push_back(a->menu());
  ASSERT_EQ(menus.size(), 5u);
  // The submenu is found as a child of the first menu and put last, so the expected list ends with
  // the same 110 it starts with.
  menus.push_back(menus[0]->findChild<QMenu*>());  // Exportieren
  form_->show();
  for (QMenu* menu : menus) {
    // popup() returns at once, whereas exec() would block until the menu closes. The key is then
    // sent straight to the menu and does not depend on the focus.
    menu->popup(QPoint(0, 0));
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(menu, &f1);
    EXPECT_FALSE(menu->isVisible()) << menu->title().toStdString();
  }
  platform::ui::setHelpHook({});
  EXPECT_EQ(contexts, (std::vector<std::uint32_t>{110, 120, 130, 140, 150, 110}));
}

// The pages of every topic the viewer asks for are in the program folder, in
// German under the help file's German stem and in English under the stem
// the English library names.
TEST_F(KurvanaFormTest, EveryHelpTopicHasItsPageInBothLanguages) {
  // Points the lookup at the real help pages. Folder and language are process-wide, so both are
  // set back at the end for the tests that follow.
  platform::setProgramFolder(SUITE_PROG_DIR);
  for (const char* language : {"EXE", "ENU"}) {
    ASSERT_TRUE(SelectLanguage(QString::fromLatin1(language)));
    const std::string file = std::string(SUITE_PROG_DIR) + "/" + Txt(kTxtHilfedatei).toStdString() + ".chm";
    std::vector<int> topics = {kHelpMain,         kHelpDatei, kHelpBearbeiten, kHelpOptionen,
                               kHelpFenster,      kHelpHilfe, kHelpTastatur,   kHelpKurveneinstellung,
                               kHelpEinstellungen};
    // The topics of the single dialog pages come from the same arrays the viewer uses, so a new
    // page is covered without a change here.
    topics.insert(topics.end(), std::begin(kHelpKurveneinstellungSeiten),
                  std::end(kHelpKurveneinstellungSeiten));
    topics.insert(topics.end(), std::begin(kHelpEinstellungenSeiten), std::end(kHelpEinstellungenSeiten));
    for (const int topic : topics) {
      const std::string page =
          platform::ui::helpPagePath({file, platform::ui::kHelpContext, static_cast<std::uint32_t>(topic)});
      // Looks for the topic's own page by its file name, such as 110.html for topic 110.
      EXPECT_EQ(std::filesystem::path(page).filename(), std::to_string(topic) + ".html") << file;
    }
  }
  SelectLanguage(QStringLiteral("EXE"));
  platform::setProgramFolder(std::string());
}

TEST_F(KurvanaFormTest, PicturesByExtension) {
  TXYForm* w = form_->OpenRecording(recording(QStringLiteral("a.GRA")));
  // The odd capitals show that the extension is matched without regard to case. A bitmap file
  // starts with the letters BM.
  w->ExportAsPicture(path(QStringLiteral("p.BmP")));
  w->ExportAsPicture(path(QStringLiteral("p.wmf")));
  EXPECT_EQ(suite::testing::readBytes(path(QStringLiteral("p.BmP")).toStdString()).substr(0, 2), "BM");
  // A .wmf name yields SVG text, so the content is checked and not the extension.
  EXPECT_NE(suite::testing::readBytes(path(QStringLiteral("p.wmf")).toStdString()).find("<svg"),
            std::string::npos);
}

}  // namespace
}  // namespace viewer::ui
