// The client where the session bus is not there: every call is answered
// with the bus's error, so that no caller waits for a reply that cannot come.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>

#include "platform/testing/TempFolder.h"
#include "viewer/client/DBusRecordingViewerClient.h"

namespace viewer::client {
namespace {

TEST(DBusClient, ACallWithoutABusFailsWithTheBusError) {
  static int argc = 1;
  static char name[] = "viewer_client_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  (void)app;
  suite::testing::TempFolder dir("viewer-client");
  const QString address = QString::fromStdString("unix:path=" + dir / "no-bus");
  const QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("nowhere"));
  ASSERT_FALSE(bus.isConnected());
  DBusRecordingViewerClient client(bus);
  int answers = 0;
  ViewerReply reply;
  client.Call(QStringLiteral("CloseGraphics"), {1}, [&](const ViewerReply& r) {
    ++answers;
    reply = r;
  });
  for (int i = 0; i < 10 && answers == 0; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(reply.ok);
  EXPECT_FALSE(reply.error.isEmpty());
  QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

}  // namespace
}  // namespace viewer::client
