// The status window as a listener of the link, against the in-process
// simulator on the offscreen platform. With LINK_STATUS_SCREENSHOT set, the
// connected window is also saved as a picture of the screen.

#include <QApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <cstdlib>
#include <string>

#include "iflib/contract/ProtoResult.h"
#include "link/core/tests/support/LinkFixture.h"
#include "link/ui/CStatusDetailDlg.h"
#include "link/ui/CStatusFenster.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "platform/ui/UiText.h"
#include "tools/kvxsim/SimFault.h"

namespace ctrllink::testing {
namespace {

QApplication& widgets() { return platform::ui::test::app(); }

// The QApplication must exist before the link fixture would make a plain one.
struct WidgetsFirst {
  WidgetsFirst() { widgets(); }
};

class StatusFensterTest : private WidgetsFirst, public LinkFixture {
 protected:
  void SetUp() override {
    link_->SetTextFileLocator([] { return std::string(SUITE_PROG_DIR) + "/d_selvar.txt"; });
    platform::ui::setMessageHook([this](const platform::ui::MessageRequest& r) {
      boxes_.push_back(r.text);
      return platform::ui::kIdOk;
    });
    window_ = std::make_unique<ui::CStatusFenster>(*link_, &clock_);
    // For the picture the window sits on a main frame, as in the program.
    if (std::getenv("LINK_STATUS_SCREENSHOT")) {
      frame_ = std::make_unique<QMainWindow>();
      frame_->setCentralWidget(new QWidget);
      frame_->setGeometry(0, 0, 380, 260);
      frame_->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
    }
    window_->Create(frame_.get());
  }
  void TearDown() override {
    window_.reset();
    frame_.reset();
    platform::ui::setMessageHook({});
    platform::ui::setModalHook({});
  }
  void doubleClick() {
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &e);
  }

  std::unique_ptr<QMainWindow> frame_;
  std::unique_ptr<ui::CStatusFenster> window_;
  QStringList boxes_;
};

TEST_F(StatusFensterTest, PollsWhileConnectedShowsTheTimeoutTextAndGoesBackOnDisconnect) {
  const QSize idle = window_->size();
  sim_.state().statusBytes[4] = 0x20;
  ASSERT_EQ(connect(), 0);
  EXPECT_TRUE(window_->IsRequestActive());
  clock_.advance(100);
  pump(20);
  ASSERT_TRUE(window_->IsLayoutKnown());
  EXPECT_GT(window_->height(), idle.height());  // grown once for the cell rows
  const QSize grown = window_->size();
  pump(20);
  EXPECT_EQ(window_->size(), grown);
  if (const char* shot = std::getenv("LINK_STATUS_SCREENSHOT")) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->update();
    QTest::qWait(500);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(shot));
  }

  sim_.injectNext(tools::kvxsim::SimFault{tools::kvxsim::SimFaultKind::SilentPoll});
  pump(20);
  clock_.advance(10000);
  pump(5);
  ASSERT_FALSE(boxes_.isEmpty());
  EXPECT_TRUE(
      boxes_.front().endsWith(QString::fromUtf8("Die Steuerung antwortet nicht (Zeitüberschreitung).")))
      << boxes_.front().toStdString();
  EXPECT_TRUE(window_->IsRequestActive());  // queued anew
  pump(20);
  EXPECT_EQ(boxes_.size(), 1);  // answered again

  link_->Disconnect();
  EXPECT_FALSE(window_->IsLayoutKnown());
  EXPECT_FALSE(window_->IsRequestActive());
  EXPECT_EQ(window_->size(), idle);
}

TEST_F(StatusFensterTest, TheDetailListNamesEverySetBitAndNeedsAStatusFirst) {
  int dialogs = 0;
  QStringList items;
  platform::ui::setModalHook([&](QDialog& d) {
    ++dialogs;
    auto* list = static_cast<ui::CStatusDetailDlg&>(d).list();
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return 1;
  });
  doubleClick();
  EXPECT_EQ(dialogs, 0);  // no status yet
  sim_.state().statusBytes[0] = 0x81;
  ASSERT_EQ(connect(), 0);
  clock_.advance(100);
  pump(20);
  doubleClick();
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(items, (QStringList{QString::fromUtf8("Statusbyte 0, Bit 7 gesetzt"),
                                QString::fromUtf8("Statusbyte 0, Bit 0 gesetzt")}));
  link_->Disconnect();
}

TEST_F(StatusFensterTest, ALibraryWithoutStatusExportShowsItsTextAndNeverPolls) {
  platform::setProgramFolder(LINK_PROBE_PROG);
  ASSERT_EQ(connect(1, "probe.dll"), 0);
  EXPECT_EQ(link_->QueuedCount(), 0u);
  clock_.advance(1000);
  pump(5);
  EXPECT_FALSE(window_->IsLayoutKnown());
  EXPECT_TRUE(boxes_.isEmpty());
  // Nothing was queued, so a completion that comes anyway is none of its own.
  platform::msg::PostMessage(window_->hwnd(), kStatusCompletion, 107, 0);
  pump(5);
  EXPECT_TRUE(boxes_.isEmpty());
  link_->Disconnect();
}

}  // namespace
}  // namespace ctrllink::testing
