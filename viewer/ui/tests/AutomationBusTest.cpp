// The automation object on a session bus of the test's own (ctest runs
// these under dbus-run-session): a recording built through the client
// library and one built by gdbus, an independent client, both saved equal
// to the golden file, also with the values handed over in shared memory;
// clients counted while they are on the bus; replies forgotten stay
// forgotten.

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <optional>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/settings/ConfigFolder.h"
#include "platform/testing/FileBytes.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "viewer/client/DBusRecordingViewerClient.h"
#include "viewer/ui/KurvanaComServer.h"
#include "viewer/ui/KurvanaConstants.h"
#include "viewer/ui/TKurvanaForm.h"

namespace viewer::ui {
namespace {

using client::ViewerReply;
// Upper limit for each wait, not a delay: waiting ends as soon as the condition holds.
constexpr int kWaitMs = 20000;

// Viewer and clients share one process and one thread but use separate connections. Each wait
// therefore has to run the event loop, because a blocking wait would also stop the viewer from
// answering.
class AutomationBus : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::test::app();
    // Without the variable the tests would take the viewer's name on the developer's own session
    // bus, where a real viewer may be running.
    if (qgetenv("VIEWER_TEST_OWN_BUS") != "1") GTEST_SKIP() << "runs under dbus-run-session only";
    bus_ = QDBusConnection::sessionBus();
    if (!bus_.isConnected()) GTEST_SKIP() << "no session bus";
    ASSERT_TRUE(dir_.isValid());
    // The folders are redirected before the form is built, so that it neither reads nor changes
    // the user's own settings and data.
    platform::settings::setConfigFolder(dir_.filePath(QStringLiteral("config")));
    qputenv("XDG_DATA_HOME", dir_.filePath(QStringLiteral("data")).toUtf8());
    // Answers each message box with No, since nobody is there to close one and the test would
    // hang.
    platform::ui::setMessageHook([](const platform::ui::MessageRequest&) { return platform::ui::kIdNo; });
    // Nested lists of doubles can only travel over the bus once their type is registered.
    qDBusRegisterMetaType<QList<QList<double>>>();
    form_ = std::make_unique<TKurvanaForm>(QStringLiteral("/opt/kurvana/Kurvana"));
    form_->show();
    server_ = std::make_unique<KurvanaComServer>(*form_, bus_);
    // The object goes on the bus before the name, so a client that sees the name also finds the
    // object behind it.
    ASSERT_TRUE(server_->registerOnBus());
    ASSERT_TRUE(bus_.registerService(QString::fromLatin1(kBusName)));
  }
  void TearDown() override {
    // No form means SetUp skipped or failed early and there is nothing to undo. Otherwise the name
    // goes first so that no new calls arrive, then the server, which was built on a reference to
    // the form, and the form after it.
    if (!form_) return;
    bus_.unregisterService(QString::fromLatin1(kBusName));
    server_.reset();
    form_.reset();
    platform::ui::setMessageHook({});
    platform::settings::setConfigFolder(QString());
  }
  // A client on a connection of its own, so its calls cross the bus.
  static QDBusConnection clientBus(const QString& name) {
    // Qt keeps connections by name and returns the existing one for a name in use, so each client
    // in a test needs its own name and a disconnectFromBus with it.
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
  }
  // Turns an asynchronous call into a synchronous one by running the event loop until the reply
  // arrives. A timeout is recorded as a failure and gives a default reply, whose value reads as 0
  // or false, so the test goes on to its own checks.
  ViewerReply call(client::RecordingViewerClient& c, const char* method, const QVariantList& args) {
    std::optional<ViewerReply> reply;
    c.Call(QString::fromLatin1(method), args, [&](const ViewerReply& r) { reply = r; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return reply.has_value(); }, kWaitMs)) << method;
    return reply.value_or(ViewerReply{});
  }
  // Wraps the value twice: QDBusVariant makes it travel as a D-Bus variant, and the outer QVariant
  // lets it stand in the argument list. Arguments that accept either one value or a list are sent
  // this way.
  static QVariant variant(const QVariant& v) { return QVariant::fromValue(QDBusVariant(v)); }
  QString golden() const { return QStringLiteral(SUITE_TEST_DATA_DIR "/automation_two_channels.GRA"); }

  // Only a placeholder, as QDBusConnection has no default constructor; SetUp assigns the real
  // connection.
  QDBusConnection bus_{QString()};
  QTemporaryDir dir_;
  std::unique_ptr<TKurvanaForm> form_;
  std::unique_ptr<KurvanaComServer> server_;
};

// The expected file is the same one the shared memory and gdbus tests compare with, so the three
// ways of sending values must give identical bytes.
TEST_F(AutomationBus, TheClientLibraryBuildsTheGoldenRecording) {
  client::DBusRecordingViewerClient viewer(clientBus(QStringLiteral("lib")));
  EXPECT_TRUE(viewer.ViewerReachable());
  const qint32 w = call(viewer, "NewGraphics", {2.0, 0.0, QStringLiteral("Lauf 1"), QString(), QString(), 0})
                       .value.toInt();
  // 0 means that no window was created, and the calls below would have nothing to work on.
  ASSERT_NE(w, 0);
  const qint32 a =
      call(viewer, "AddChannel",
           {w, QStringLiteral("Druck"), QStringLiteral("bar"), 1, 2, QString(), QStringLiteral("EF10.3")})
          .value.toInt();
  const qint32 b =
      call(viewer, "AddChannel",
           {w, QStringLiteral("Weg"), QStringLiteral("mm"), 1, 2, QString(), QStringLiteral("EF10.3")})
          .value.toInt();
  // One call fills both channels, matched by position: a goes with 0.5 and the values 2, 4, 6, and
  // b with 1 and the values 1.5, -1, 0.
  const ViewerReply stored = call(
      viewer, "SetChannelValues",
      {w, variant(QVariant::fromValue(QList<int>{a, b})), variant(QVariant::fromValue(QList<double>{0.5, 1})),
       0.0, variant(QVariant::fromValue(QList<QList<double>>{{2, 4, 6}, {1.5, -1, 0}})), 0});
  ASSERT_TRUE(stored.ok) << stored.error.toStdString();
  EXPECT_TRUE(stored.value.toBool());
  // Several calls over one connection still count as one client.
  EXPECT_EQ(server_->Clients(), 1);
  const QString file = dir_.filePath(QStringLiteral("lib.GRA"));
  EXPECT_TRUE(call(viewer, "SaveGraphicsAs", {w, file}).value.toBool());
  EXPECT_EQ(suite::testing::readBytes(file.toStdString()), suite::testing::readBytes(golden().toStdString()));

  // Here channel and values are given singly, without the outer lists. The window number was never
  // handed out, and the reply must be an error, not just a false result.
  const ViewerReply unknown =
      call(viewer, "SetChannelValues",
           {w + 77, variant(a), variant(1.0), 0.0, variant(QVariant::fromValue(QList<double>{1})), 0});
  EXPECT_FALSE(unknown.ok) << "an unknown window fails the call";
  QDBusConnection::disconnectFromBus(QStringLiteral("lib"));
}

TEST_F(AutomationBus, ValuesInSharedMemoryBuildTheSameRecording) {
  const QDBusConnection connection = clientBus(QStringLiteral("shared"));
  // Shared memory is passed as a file descriptor, which the connection must have agreed on with
  // the bus.
  if (!(connection.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing))
    GTEST_SKIP() << "the bus passes no file descriptors";
  client::DBusRecordingViewerClient viewer(connection);
  const qint32 w = call(viewer, "NewGraphics", {2.0, 0.0, QStringLiteral("Lauf 1"), QString(), QString(), 0})
                       .value.toInt();
  const qint32 a =
      call(viewer, "AddChannel",
           {w, QStringLiteral("Druck"), QStringLiteral("bar"), 1, 2, QString(), QStringLiteral("EF10.3")})
          .value.toInt();
  const qint32 b =
      call(viewer, "AddChannel",
           {w, QStringLiteral("Weg"), QStringLiteral("mm"), 1, 2, QString(), QStringLiteral("EF10.3")})
          .value.toInt();
  std::optional<ViewerReply> stored;
  // The typed method takes plain lists and hands the values over in shared memory, whereas Call in
  // the test above sends them inside the message.
  viewer.SetChannelValues(w, {a, b}, {0.5, 1}, 0.0, {{2, 4, 6}, {1.5, -1, 0}}, 0,
                          [&](const ViewerReply& r) { stored = r; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return stored.has_value(); }, kWaitMs));
  ASSERT_TRUE(stored->ok) << stored->error.toStdString();
  EXPECT_TRUE(stored->value.toBool());

  // A file the client could still change is refused and changes nothing.
  const int fd = ::memfd_create("unsealed", MFD_CLOEXEC);
  const std::vector<double> nines(6, 9.0);
  // Six doubles are two channels of three values, 48 bytes, so the size is right and the missing
  // seals are what sets this file apart.
  ASSERT_EQ(::write(fd, nines.data(), 6 * sizeof(double)), static_cast<ssize_t>(6 * sizeof(double)));
  // Built by hand to get past the client library and hand over a descriptor of the test's own
  // making.
  QDBusMessage unsealed = QDBusMessage::createMethodCall(
      QString::fromLatin1(kBusName), QString::fromLatin1(kComObjectPath), QString::fromLatin1(kComInterface),
      QString::fromLatin1(client::kSharedValuesMethod));
  // QDBusUnixFileDescriptor duplicates the descriptor, so the test can close its own copy before
  // the message is sent.
  unsealed << w << QVariant::fromValue(QList<int>{a, b}) << QVariant::fromValue(QList<double>{1, 1}) << 0.0
           << QVariant::fromValue(QDBusUnixFileDescriptor(fd)) << 3 << 0;
  ::close(fd);
  QDBusPendingCall refused = connection.asyncCall(unsealed, kWaitMs);  // the viewer answers on this thread
  ASSERT_TRUE(QTest::qWaitFor([&] { return refused.isFinished(); }, kWaitMs));
  // A refusal is an ordinary reply carrying false, unlike the unknown window above, which gives an
  // error.
  ASSERT_EQ(refused.reply().type(), QDBusMessage::ReplyMessage) << refused.error().message().toStdString();
  EXPECT_FALSE(refused.reply().arguments().value(0).toBool());

  const QString file = dir_.filePath(QStringLiteral("shared.GRA"));
  EXPECT_TRUE(call(viewer, "SaveGraphicsAs", {w, file}).value.toBool());
  // Equality also proves that none of the nines from the refused call got into the recording.
  EXPECT_EQ(suite::testing::readBytes(file.toStdString()), suite::testing::readBytes(golden().toStdString()));
  QDBusConnection::disconnectFromBus(QStringLiteral("shared"));
}

// gdbus knows nothing of the viewer's types, so this checks that the interface works with plain
// D-Bus values written as text.
TEST_F(AutomationBus, GdbusBuildsTheSameRecording) {
  const QString gdbus = QStandardPaths::findExecutable(QStringLiteral("gdbus"));
  if (gdbus.isEmpty()) GTEST_SKIP() << "no gdbus";
  const QStringList base = {QStringLiteral("call"),          QStringLiteral("--session"),
                            QStringLiteral("--dest"),        QString::fromLatin1(kBusName),
                            QStringLiteral("--object-path"), QString::fromLatin1(kComObjectPath),
                            QStringLiteral("--method")};
  // Each run is a new process and thus a new client on the bus. Only the window and channel
  // numbers printed by one run and passed to the next tie the calls together.
  const auto run = [&](const QString& method, const QStringList& args) {
    QProcess p;
    p.start(gdbus, base + QStringList{QLatin1String(kComInterface) + QLatin1Char('.') + method} + args);
    // waitForFinished would block the thread the viewer answers on, and gdbus would wait in vain.
    // The state leaves NotRunning as soon as start is called, so the wait does not end too early.
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, kWaitMs))
        << method.toStdString();
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    EXPECT_EQ(p.exitCode(), 0) << method.toStdString() << p.readAllStandardError().toStdString();
    // Drops the opening bracket and the closing comma and bracket: "(true,)" has 7 characters, and
    // the 4 from position 1 give "true".
    return out.mid(1, out.size() - 3);  // "(x,)" gives x
  };
  const QString w = run(
      QStringLiteral("NewGraphics"),
      {QStringLiteral("2.0"), QStringLiteral("0.0"), QStringLiteral("Lauf 1"), {}, {}, QStringLiteral("0")});
  const QString a = run(QStringLiteral("AddChannel"), {w,
                                                       QStringLiteral("Druck"),
                                                       QStringLiteral("bar"),
                                                       QStringLiteral("1"),
                                                       QStringLiteral("2"),
                                                       {},
                                                       QStringLiteral("EF10.3")});
  const QString b = run(QStringLiteral("AddChannel"), {w,
                                                       QStringLiteral("Weg"),
                                                       QStringLiteral("mm"),
                                                       QStringLiteral("1"),
                                                       QStringLiteral("2"),
                                                       {},
                                                       QStringLiteral("EF10.3")});
  // The angle brackets mark a variant in gdbus's notation, and int32 fixes the number's type. This
  // call sends one channel with a flat list of values.
  EXPECT_EQ(run(QStringLiteral("SetChannelValues"),
                {w, QStringLiteral("<int32 %1>").arg(a), QStringLiteral("<0.5>"), QStringLiteral("0.0"),
                 QStringLiteral("<[2.0, 4.0, 6.0]>"), QStringLiteral("0")}),
            QStringLiteral("true"));
  // The second channel goes as lists of one element with nested values. Together the two calls
  // must store what the client library sent in one.
  EXPECT_EQ(run(QStringLiteral("SetChannelValues"),
                {w, QStringLiteral("<[int32 %1]>").arg(b), QStringLiteral("<[1.0]>"), QStringLiteral("0.0"),
                 QStringLiteral("<[[1.5, -1.0, 0.0]]>"), QStringLiteral("0")}),
            QStringLiteral("true"));
  const QString file = dir_.filePath(QStringLiteral("gdbus.GRA"));
  EXPECT_EQ(run(QStringLiteral("SaveGraphicsAs"), {w, file}), QStringLiteral("true"));
  EXPECT_EQ(suite::testing::readBytes(file.toStdString()), suite::testing::readBytes(golden().toStdString()));
}

TEST_F(AutomationBus, AProgramStartedForClientsEndsWithTheLast) {
  // Makes the form's life depend on its clients, as if the program had been started for them.
  form_->SetStartedForAutomation(true);
  // A connection closes when its client and its name are gone.
  auto first = std::make_unique<client::DBusRecordingViewerClient>(clientBus(QStringLiteral("first")));
  auto second = std::make_unique<client::DBusRecordingViewerClient>(clientBus(QStringLiteral("second")));
  // Each client completes one call first, so that the server knows both before they are counted.
  EXPECT_TRUE(call(*first, "Command", {variant(QStringLiteral("ISVISIBLE"))}).ok);
  EXPECT_TRUE(call(*second, "Command", {variant(QStringLiteral("ISVISIBLE"))}).ok);
  EXPECT_EQ(server_->Clients(), 2);
  // The form must hold the same count as the server, because it decides when to close.
  EXPECT_EQ(form_->AutomationClients(), 2);
  first.reset();
  QDBusConnection::disconnectFromBus(QStringLiteral("first"));
  // The server learns of a departure from the bus some time after the disconnect, hence the wait.
  // With one client left the window has to stay.
  EXPECT_TRUE(QTest::qWaitFor([&] { return server_->Clients() == 1; }, kWaitMs));
  EXPECT_TRUE(form_->isVisible());
  second.reset();
  QDBusConnection::disconnectFromBus(QStringLiteral("second"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form_->isVisible(); }, kWaitMs))
      << "the last client took the program";
}

// A client that passes one command on and releases its object at once
// takes a program started for it along, though it stays on the bus.
TEST_F(AutomationBus, AReleasedObjectEndsAProgramStartedForIt) {
  form_->SetStartedForAutomation(true);
  client::DBusRecordingViewerClient language(clientBus(QStringLiteral("language")));
  std::optional<ViewerReply> released;
  language.Command(QStringLiteral("ISVISIBLE"), {});
  // Sent right behind the command without waiting for its reply. Messages on one connection keep
  // their order, so the viewer sees the command first.
  language.Release([&](const ViewerReply& r) { released = r; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return released.has_value(); }, kWaitMs));
  // The message checks released again, because after a timeout there is no reply to read an error
  // from.
  EXPECT_TRUE(released && released->ok) << (released ? released->error.toStdString() : "");
  // The count is 0 while the connection is still open, so it was the release and not a disconnect
  // that removed the client.
  EXPECT_EQ(server_->Clients(), 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form_->isVisible(); }, kWaitMs));
  QDBusConnection::disconnectFromBus(QStringLiteral("language"));
}

// A client waits for a viewer that takes its name later (one the user is
// starting) without blocking, and gives up after its wait when none comes.
TEST_F(AutomationBus, AClientWaitsForAViewerThatIsStarting) {
  // Gives up the name SetUp took, so that to clients no viewer is running. The object stays
  // registered and can be used again once the name is back.
  bus_.unregisterService(QString::fromLatin1(kBusName));
  client::DBusRecordingViewerClient viewer(clientBus(QStringLiteral("waiting")));
  std::optional<bool> starting, tooLate, forgotten;
  // Two waits run side by side with different limits. The short one has to end with false and
  // leave the long one pending.
  viewer.WaitForViewer(std::chrono::milliseconds(kWaitMs), [&](bool up) { starting = up; });
  viewer.WaitForViewer(std::chrono::milliseconds(1), [&](bool up) { tooLate = up; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return tooLate.has_value(); }, kWaitMs));
  EXPECT_EQ(tooLate, false);
  EXPECT_FALSE(starting.has_value());
  // Taking the name is all that happens here, so this alone must end the long wait with true.
  ASSERT_TRUE(bus_.registerService(QString::fromLatin1(kBusName)));
  EXPECT_TRUE(QTest::qWaitFor([&] { return starting.has_value(); }, kWaitMs));
  EXPECT_EQ(starting, true);
  EXPECT_EQ(tooLate, false) << "each wait ends once";

  std::optional<bool> running;
  viewer.WaitForViewer(std::chrono::milliseconds(kWaitMs), [&](bool up) { running = up; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return running.has_value(); }, kWaitMs));
  EXPECT_EQ(running, true) << "a viewer on the bus already";
  // The name has to go again, or the next wait would find the viewer on the bus instead of running
  // into its limit.
  bus_.unregisterService(QString::fromLatin1(kBusName));
  viewer.WaitForViewer(std::chrono::milliseconds(1), [&](bool up) { forgotten = up; });
  // Called before the event loop runs again, so the wait is dropped while still open.
  viewer.Forget();
  // A later wait of the same length ends after the forgotten one would have.
  std::optional<bool> after;
  viewer.WaitForViewer(std::chrono::milliseconds(1), [&](bool up) { after = up; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return after.has_value(); }, kWaitMs));
  EXPECT_FALSE(forgotten.has_value());
  QDBusConnection::disconnectFromBus(QStringLiteral("waiting"));
}

// Forget drops the callbacks of calls under way but leaves the client usable, as the second
// command shows.
TEST_F(AutomationBus, ForgottenRepliesAreNotDelivered) {
  client::DBusRecordingViewerClient viewer(clientBus(QStringLiteral("late")));
  bool delivered = false;
  viewer.Command(QStringLiteral("ISVISIBLE"), [&](const ViewerReply&) { delivered = true; });
  // No event loop runs between the command and this line, so the reply cannot have been delivered
  // yet.
  viewer.Forget();
  // The reply to this later call comes after the forgotten one on the same connection. Once it is
  // here, the first reply has had its chance, and the check below means something.
  EXPECT_TRUE(call(viewer, "Command", {variant(QStringLiteral("ISVISIBLE"))}).value.toBool());
  EXPECT_FALSE(delivered);
  QDBusConnection::disconnectFromBus(QStringLiteral("late"));
}

}  // namespace
}  // namespace viewer::ui
