// What automation clients do with the viewer, without a bus: the calls of
// the automation object on a main window of its own, with temporary
// configuration and data folders. The bus itself is AutomationBusTest's.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "platform/settings/ConfigFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "viewer/core/Kurven.h"
#include "viewer/ui/TKurvanaCom.h"
#include "viewer/ui/TKurvanaForm.h"
#include "viewer/ui/TLegendGrid.h"
#include "viewer/ui/TXYForm.h"
#include "viewer/ui/TZanXYGraph.h"
#include "viewer/ui/ViewerSettings.h"

namespace viewer::ui {
namespace {

// Each test calls TKurvanaCom directly on a TKurvanaForm and reads the outcome back from the
// windows, the curve sets or the settings. Windows and channels travel as integer handles, with 0
// for a failed call, so tests look a handle up again through Window() instead of keeping what is
// behind it. The com object is built on the form and therefore has to be made after it and dropped
// before it. Message boxes go to a hook that collects their texts in messages_, which lets a test
// tell whether the user was spoken to.
class AutomationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::test::app();
    ASSERT_TRUE(dir_.isValid());
    // Both folders are redirected before the form is built, so that whatever it loads or stores
    // from its construction on stays inside the temporary directory.
    platform::settings::setConfigFolder(dir_.filePath(QStringLiteral("config")));
    qputenv("XDG_DATA_HOME", dir_.filePath(QStringLiteral("data")).toUtf8());
    // Answers No at once. A real modal box would wait for a user and hang the test.
    platform::ui::setMessageHook([this](const platform::ui::MessageRequest& r) {
      messages_ << r.text;
      return platform::ui::kIdNo;
    });
    form_ = std::make_unique<TKurvanaForm>(QStringLiteral("/opt/kurvana/Kurvana"));
    form_->resize(900, 700);
    form_->show();
    com_ = std::make_unique<TKurvanaCom>(*form_);
  }
  void TearDown() override {
    // The com object works on the form and goes first. The hook is removed only after the form, so
    // a message raised while closing is still caught, and before the fixture it captured is
    // destroyed.
    com_.reset();
    form_.reset();
    platform::ui::setMessageHook({});
    platform::settings::setConfigFolder(QString());
  }
  // Only for handles of open windows: Window() gives a null pointer for others, and that is not
  // checked here.
  TKurven& set(qint32 handle) { return com_->Window(handle)->Chart().Kurven(); }
  // An empty recording at 2 ms with two channels; their handles in a and b.
  qint32 recording(qint32& a, qint32& b) {
    const qint32 w = com_->NewGraphics(2.0, 0.0, {}, {}, {}, 0);
    a = com_->AddChannel(w, QStringLiteral("A"), QStringLiteral("bar"), 1, 2, {}, QStringLiteral("EF10.3"));
    b = com_->AddChannel(w, QStringLiteral("B"), QStringLiteral("mm"), 1, 2, {}, QStringLiteral("EF10.3"));
    return w;
  }
  // The first flag is false for a single channel and true for the lists of channels used further
  // down. The last flag tells whether the values are numbers.
  static ChannelBlocks one(qint32 channel, double factor, std::vector<double> values) {
    return {false, {channel}, {factor}, {std::move(values)}, true};
  }

  // Members are destroyed in reverse order, so the folder declared first is removed after
  // everything that may still use files in it.
  QTemporaryDir dir_;
  std::unique_ptr<TKurvanaForm> form_;
  std::unique_ptr<TKurvanaCom> com_;
  QStringList messages_;
};

TEST_F(AutomationTest, NewGraphicsAndAddChannel) {
  EXPECT_EQ(com_->NewGraphics(0.0, 0.0, {}, {}, {}, 3), 0) << "interval 0";
  EXPECT_TRUE(form_->RecordingWindows().isEmpty());
  const qint32 first = com_->NewGraphics(-1.0, 0.0, {}, {}, {}, 0);
  ASSERT_NE(first, 0) << "a negative interval opens a window";
  // Gives the first window a normal state, so that the check on ActiveRecording() can show that
  // opening the second one does not take its place.
  com_->Window(first)->showNormal();
  const qint32 w = com_->NewGraphics(2.0, 100.0, QStringLiteral("Lauf 1"), QStringLiteral("Res"),
                                     QStringLiteral("hh:mm:ss"), 3);
  ASSERT_NE(w, 0);
  TXYForm* window = com_->Window(w);
  EXPECT_TRUE(window->isMinimized());
  EXPECT_EQ(form_->ActiveRecording(), com_->Window(first)) << "the previous window stays in front";
  EXPECT_TRUE(set(w).ZeigeAchse);
  EXPECT_FALSE(set(w).ZeigeAdresse);
  EXPECT_EQ(set(w).Triggerzeit(), 100.0);
  EXPECT_EQ(set(w).Beschreibung(), std::vector<std::string>{"Lauf 1"});
  EXPECT_TRUE(window->Chart().axis(platform::plot::AxisId::X).dateTime);

  // Texts that are too long are cut, not refused: of the 30 letters 18 remain, and the 11
  // characters of the unit lose the last one.
  const qint32 c = com_->AddChannel(w, QString(30, QLatin1Char('n')), QStringLiteral("Einheit1234"), 3, 7,
                                    QStringLiteral("r"), QStringLiteral("BB0,1"));
  ASSERT_NE(c, 0);
  // The same code set on an existing curve does split it, as
  // ASplitChannelIsReachedThroughTheCurveItWasSplitFrom shows.
  ASSERT_EQ(set(w).Anzahl(), 1) << "a bit list format does not split an added channel";
  EXPECT_EQ(set(w).Kurve(0)->Werteanzahl(), 0);
  EXPECT_EQ(set(w).Kurve(0)->Name().size(), 18u);
  EXPECT_EQ(set(w).Kurve(0)->Einheit(), "Einheit123");
  EXPECT_EQ(com_->AddChannel(w + 1000, QStringLiteral("x"), {}, 0, 0, {}, {}), 0);
}

TEST_F(AutomationTest, BlocksOfValues) {
  struct Case {
    const char* name;
    double start;
    qint32 options;
    bool result;
    int samples;  // of every curve afterwards
    // Raw value of curve 0 at sample 5; looked at only where samples is not 0.
    double atFive;
  } cases[] = {
      {"start 10 at 2 ms: samples 5..9", 10.0, 0, true, 10, 1.0},
      {"option 1 refuses", 10.0, 1, false, 0, 0.0},
      {"option 2 only makes the arrays", 10.0, 2, false, 10, 0.0},
      {"a negative start is refused", -2.0, 0, false, 0, 0.0},
      {"a start beyond the bound is refused", 1e12, 0, false, 0, 0.0},
  };
  for (const Case& t : cases) {
    qint32 a = 0, b = 0;
    // A new window for every case, because the length reached in one case would otherwise carry
    // over to the next.
    const qint32 w = recording(a, b);
    // Start 10 divided by the interval 2 is sample 5. Five values from there fill samples 5 to 9,
    // which makes the length 10, and the first one is stored as 2 * 0.5 = 1. With option 2 the
    // length grows as well, but sample 5 stays 0 and the result is false.
    EXPECT_EQ(com_->SetChannelValues(w, one(a, 0.5, {2, 4, 6, 8, 10}), t.start, t.options), t.result)
        << t.name;
    EXPECT_EQ(set(w).Kurve(0)->Werteanzahl(), t.samples) << t.name;
    // Nothing was sent for the second curve, yet it has the same length: the curves of a set share
    // one sample count.
    EXPECT_EQ(set(w).Kurve(1)->Werteanzahl(), t.samples) << t.name;
    if (t.samples) {
      EXPECT_EQ(set(w).Kurve(0)->Rohwert(5), t.atFive) << t.name;
    }
  }
}

TEST_F(AutomationTest, SeveralChannelsStopAtTheFirstBlockNotStored) {
  qint32 a = 0, b = 0;
  const qint32 w = recording(a, b);
  // The result has two levels. It is empty when the window is unknown, and otherwise its bool
  // tells whether the blocks were stored, so it may be dereferenced only for a known window.
  EXPECT_TRUE(*com_->SetChannelValues(w, {true, {a, 12345, b}, {1, 1, 2}, {{1, 2}, {9}, {3, 4}}, true}, 0, 0))
      << "a channel of no window is skipped";
  // The block {3, 4} with factor 2 is stored as 6 and 8. The skipped 12345 uses up its own factor
  // and block, so the entries of b do not shift.
  EXPECT_EQ(set(w).Kurve(1)->Rohwert(1), 8.0);
  EXPECT_FALSE(*com_->SetChannelValues(w, {true, {a, b}, {1}, {{1}, {2}}, true}, 0, 0)) << "unequal bounds";
  EXPECT_FALSE(*com_->SetChannelValues(w, {true, {a}, {1}, {{1}}, false}, 0, 0)) << "no numbers";
  // Option 1 refuses even here, where the curves already hold two samples and the block would fit.
  EXPECT_FALSE(*com_->SetChannelValues(w, {true, {a, b}, {1, 1}, {{7}, {7}}, true}, 0, 1))
      << "a refused block is no success";
  // Still the 1 of the first call, so the refused 7 was not written.
  EXPECT_EQ(set(w).Kurve(0)->Rohwert(0), 1.0);
  EXPECT_FALSE(com_->SetChannelValues(w + 99, one(a, 1, {1}), 0, 0).has_value()) << "unknown window fails";
  // A single unknown channel makes the call fail, while within a list it is passed over.
  EXPECT_FALSE(*com_->SetChannelValues(w, one(b + 99, 1, {1}), 0, 0));
}

TEST_F(AutomationTest, HandlesAreCheckedAtEveryUse) {
  qint32 a = 0, b = 0;
  const qint32 w = recording(a, b);
  qint32 a2 = 0, b2 = 0;
  const qint32 other = recording(a2, b2);
  // The handle a2 is valid in itself, but it has to belong to the window named in the same call.
  EXPECT_FALSE(*com_->SetChannelValues(w, one(a2, 1, {1}), 0, 0)) << "a channel of another window";
  EXPECT_EQ(com_->GetChannelHandle(w, 1), b);
  EXPECT_EQ(com_->GetChannelHandle(w, 2), 0);
  com_->CloseGraphics(12345);  // unknown: nothing happens
  com_->CloseGraphics(other);
  // Carries out pending deferred deletions, which no running event loop would do here, so that the
  // calls below meet a window that is really gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(com_->Window(other), nullptr);
  EXPECT_FALSE(com_->SetChannelValues(other, one(a2, 1, {1}), 0, 0).has_value());
  EXPECT_EQ(com_->AddChannel(other, QStringLiteral("x"), {}, 0, 0, {}, {}), 0);
  EXPECT_EQ(com_->GetChannelHandle(other, 0), 0);
  EXPECT_FALSE(com_->SaveGraphicsAs(other, dir_.filePath(QStringLiteral("x.GRA"))));
  EXPECT_NE(com_->Window(w), nullptr);
}

TEST_F(AutomationTest, ASplitChannelIsReachedThroughTheCurveItWasSplitFrom) {
  qint32 a = 0, b = 0;
  const qint32 w = recording(a, b);
  set(w).Kurve(0)->SetAnzeigeformat("BB0,1");  // now split into two bit curves
  // Two bit curves in place of A, plus B.
  ASSERT_EQ(set(w).Anzahl(), 3);
  // The index counts channels, not curves: 1 still leads to B although B is now the third curve.
  const qint32 split = com_->GetChannelHandle(w, 0);
  EXPECT_EQ(split, a);
  EXPECT_EQ(com_->GetChannelHandle(w, 1), b);
  EXPECT_TRUE(*com_->SetChannelValues(w, one(split, 1, {3}), 0, 0));
  // The values go to the stored curve behind the bit curves, which is reached through
  // Basiskurve().
  EXPECT_EQ(set(w).Kurve(0)->Basiskurve()->Rohwert(0), 3.0);
}

// A start for a client stays minimised through the first showing, which
// restores the stored window state, until a client shows it.
TEST_F(AutomationTest, AStartForAClientStaysMinimised) {
  // The form from SetUp has already been shown, and this test is about a first showing, so it
  // needs a new one. The com object of the old form has to go before that form does.
  com_.reset();
  form_ = std::make_unique<TKurvanaForm>(QStringLiteral("/opt/kurvana/Kurvana"));
  com_ = std::make_unique<TKurvanaCom>(*form_);
  form_->StartForAutomation();
  QApplication::processEvents();
  EXPECT_FALSE(com_->Command(QStringLiteral("ISVISIBLE")).toBool());
  EXPECT_TRUE(form_->EndsWithLastClient());
  // As X11 under a window manager does: the window is mapped normal anyway,
  // and the window's state follows.
  form_->setWindowState(Qt::WindowNoState);
  // The form goes back to minimised while events are processed, not within setWindowState(), hence
  // the wait of up to 5 seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return form_->isMinimized(); }, 5000));
  EXPECT_FALSE(com_->Command(QStringLiteral("ISVISIBLE")).toBool());
  com_->Command(QStringLiteral("SHOW"));
  for (int pass = 0; pass < 3; ++pass) QApplication::processEvents();
  EXPECT_TRUE(com_->Command(QStringLiteral("ISVISIBLE")).toBool());
  // SHOW hands the program over to the user: it no longer ends when the last client leaves.
  EXPECT_FALSE(form_->EndsWithLastClient());
}

TEST_F(AutomationTest, Commands) {
  const auto run = [this](const char* text) { return com_->Command(QString::fromLatin1(text)); };
  EXPECT_TRUE(run("isvisible").toBool());
  run("HIDE");
  EXPECT_FALSE(run("ISVISIBLE").toBool());
  run("SHOW");
  EXPECT_TRUE(run("ISVISIBLE").toBool());
  EXPECT_FALSE(form_->EndsWithLastClient());

  run("language = enu");
  EXPECT_EQ(ViewerSettings::Language(form_->ProgramPath()), QStringLiteral("ENU"));
  // Neither FRA nor a command without a value is accepted, and both leave the stored ENU alone.
  run("LANGUAGE = FRA");
  run("LANGUAGE");
  EXPECT_EQ(ViewerSettings::Language(form_->ProgramPath()), QStringLiteral("ENU"));
  EXPECT_TRUE(messages_.isEmpty()) << "no restart message for a client";

  run("NOSAVEQUERY");
  EXPECT_FALSE(run("ISSAVEQUERY").toBool());
  EXPECT_FALSE(form_->Settings().Option(kOptSaveQuery));
  run("COLORPRINTON");
  EXPECT_TRUE(run("ISCOLORPRINT").toBool());
  run("COLORDISPLAYOFF");
  EXPECT_FALSE(run("ISCOLORDISPLAY").toBool());
  // An invalid variant is the answer to what is not understood, which keeps it apart from a query
  // answered with false.
  EXPECT_FALSE(com_->Command(42).isValid()) << "no text: nothing";
  EXPECT_FALSE(run("UNKNOWN").isValid());
}

TEST_F(AutomationTest, LoadAndSave) {
  qint32 a = 0, b = 0;
  const qint32 w = recording(a, b);
  ASSERT_TRUE(*com_->SetChannelValues(w, {true, {a, b}, {1, 1}, {{1, 2}, {3, 4}}, true}, 0, 0));
  const QString file = dir_.filePath(QStringLiteral("saved.GRA"));
  EXPECT_TRUE(com_->SaveGraphicsAs(w, file));
  const qint32 loaded = com_->LoadGraphics(file);
  ASSERT_NE(loaded, 0);
  EXPECT_EQ(set(loaded).Kurve(1)->Rohwert(1), 4.0);
  EXPECT_EQ(com_->LoadGraphics(dir_.filePath(QStringLiteral("missing.GRA"))), 0);
  // A file that cannot be loaded is reported by the handle 0 alone, unlike the failed save below,
  // which also raises a message.
  EXPECT_TRUE(messages_.isEmpty());
  EXPECT_FALSE(com_->SaveGraphicsAs(loaded, dir_.filePath(QStringLiteral("no/such/folder/x.GRA"))))
      << "a failed save is no success";
  EXPECT_EQ(messages_.size(), 1) << "the user is told";
}

}  // namespace
}  // namespace viewer::ui
