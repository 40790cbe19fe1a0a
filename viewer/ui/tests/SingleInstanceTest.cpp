// Single instance: the clamping of handed-over arguments, and, on a session
// bus of the test's own (ctest runs these under dbus-run-session), a later
// start handing its files to the first and running alone when no answer
// comes.

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

#include <mutex>

#include "platform/ui/tests/UiTestSupport.h"
#include "viewer/ui/KurvanaConstants.h"
#include "viewer/ui/SingleInstance.h"

namespace viewer::ui {
namespace {

TEST(SingleInstanceTest, HandOverKeepsFiftyArgumentsOfThreeHundredCharacters) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("a.GRA"));
  QFile(file).open(QIODevice::WriteOnly);
  QStringList args;
  for (int i = 0; i < 60; ++i) args << QString(400, QLatin1Char('x'));
  args[0] = file;
  args[1] = QStringLiteral("-AUTOMATION");
  const QStringList out = SingleInstance::clampAndExpand(args);
  ASSERT_EQ(out.size(), kHandOverMaxArgs);
  EXPECT_EQ(out[0], QFileInfo(file).absoluteFilePath());
  EXPECT_EQ(out[1], QStringLiteral("-AUTOMATION"));
  EXPECT_EQ(out[49].size(), kHandOverMaxChars);
}

// The first instance on a connection and thread of its own, so that the
// later start's blocking call gets its answer.
class FirstInstance : public QThread {
 public:
  void run() override {
    auto bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("first"));
    {
      SingleInstance first(bus);
      first.setFilesHandler([this](const QStringList& files) {
        {
          std::lock_guard<std::mutex> lock(mutex_);
          files_ = files;
        }
        received_.release();
      });
      owns_ = first.start({});
      started_.release();
      exec();
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("first"));
  }
  QStringList files() {
    std::lock_guard<std::mutex> lock(mutex_);
    return files_;
  }
  QSemaphore started_, received_;
  bool owns_ = false;

 private:
  std::mutex mutex_;
  QStringList files_;
};

class SingleInstanceBus : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::test::app();
    // Never on the user's own bus, where a running viewer owns the name.
    if (qgetenv("VIEWER_TEST_OWN_BUS") != "1") GTEST_SKIP() << "runs under dbus-run-session only";
    if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus";
  }
};

TEST_F(SingleInstanceBus, ALaterStartHandsItsFilesToTheFirst) {
  FirstInstance first;
  first.start();
  ASSERT_TRUE(first.started_.tryAcquire(1, 10000));
  ASSERT_TRUE(first.owns_);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("b.GRF"));
  QFile(file).open(QIODevice::WriteOnly);
  SingleInstance later(QDBusConnection::sessionBus());
  EXPECT_FALSE(later.start({file, QString(400, QLatin1Char('y'))}));
  ASSERT_TRUE(first.received_.tryAcquire(1, 10000));
  const QStringList files = first.files();
  ASSERT_EQ(files.size(), 2);
  EXPECT_EQ(files[0], file);
  EXPECT_EQ(files[1].size(), kHandOverMaxChars);
  first.quit();
  first.wait();
}

TEST_F(SingleInstanceBus, NoAnswerInTimeRunsAsFirstInstance) {
  // The name's owner is this very thread, busy in the call: it cannot answer.
  auto bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("silent"));
  {
    SingleInstance owner(bus);
    ASSERT_TRUE(owner.start({}));
    SingleInstance later(QDBusConnection::sessionBus());
    later.setHandOverWait(std::chrono::milliseconds(200));
    EXPECT_TRUE(later.start({QStringLiteral("x.GRA")}));
    EXPECT_FALSE(later.ownsName());
  }
  QDBusConnection::disconnectFromBus(QStringLiteral("silent"));
}

}  // namespace
}  // namespace viewer::ui
