/*
 * Sends method calls to the viewer over D-Bus and turns each outcome, reply or error, into a
 * ViewerReply for the caller's callback. Call and the shared-memory form of SetChannelValues build
 * a message and meet in send, which puts a watcher on the pending reply. Watchers, timers and
 * waits hang below one object, pending_, so that Forget or the client's destruction cancels their
 * callbacks together. Failures known at once are still reported through the event loop, so no
 * callback runs before the method that took it has returned.
 */
#include "viewer/client/DBusRecordingViewerClient.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QTimer>

#include <unistd.h>

#include "viewer/client/SharedValueBlocks.h"
#include "viewer/client/ViewerBus.h"

namespace viewer::client {
namespace {

// Anything but a reply message counts as failure; the error's name stands in when the bus gave no
// text. A method that returns nothing gives ok with an invalid value.
ViewerReply replyOf(const QDBusMessage& message) {
  ViewerReply reply;
  if (message.type() != QDBusMessage::ReplyMessage) {
    reply.error = message.errorMessage().isEmpty() ? message.errorName() : message.errorMessage();
    return reply;
  }
  reply.ok = true;
  if (!message.arguments().isEmpty()) {
    QVariant value = message.arguments().front();
    // Takes off one variant layer, so a result sent as a variant holding 5 reaches the callback as
    // plain 5.
    if (value.canConvert<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    reply.value = value;
  }
  return reply;
}

QDBusMessage methodCall(const QString& method) {
  return QDBusMessage::createMethodCall(QString::fromLatin1(kBusName), QString::fromLatin1(kComObjectPath),
                                        QString::fromLatin1(kComInterface), method);
}

}  // namespace

DBusRecordingViewerClient::DBusRecordingViewerClient(QObject* parent)
    : DBusRecordingViewerClient(QDBusConnection::sessionBus(), parent) {}

DBusRecordingViewerClient::DBusRecordingViewerClient(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(bus), pending_(new QObject(this)) {}

// Asks the bus daemon and blocks for its answers, unlike the calls to the viewer. A viewer that is
// not running still counts when its name is among those the daemon can start.
bool DBusRecordingViewerClient::ViewerReachable() {
  if (!bus_.isConnected()) return false;
  QDBusConnectionInterface* bus = bus_.interface();
  const QString name = QString::fromLatin1(kBusName);
  if (bus->isServiceRegistered(name).value()) return true;
  const QDBusReply<QStringList> activatable = bus->call(QStringLiteral("ListActivatableNames"));
  return activatable.isValid() && activatable.value().contains(name);
}

// Up to three events race to end a wait: the name's registration, the timeout and the check at the
// end. Each holds its own copy of finish, so the flag that lets only the first through lives on
// the shared waiting object. With a wait of 5000 ms and a viewer up after 200 ms, done(true) runs
// and the timer goes with waiting.
void DBusRecordingViewerClient::WaitForViewer(std::chrono::milliseconds wait,
                                              std::function<void(bool up)> done) {
  const QString name = QString::fromLatin1(kBusName);
  // Goes with Forget(), and with it the watcher and the timer.
  auto* waiting = new QObject(pending_);
  const auto finish = [waiting, done = std::move(done)](bool up) {
    if (waiting->property("done").toBool()) return;
    // Set before done runs: deleteLater only acts later, and a done that spins the event loop
    // could otherwise let the timer answer a second time.
    waiting->setProperty("done", true);
    waiting->deleteLater();
    done(up);
  };
  if (!bus_.isConnected()) {
    QTimer::singleShot(0, waiting, [finish] { finish(false); });
    return;
  }
  // Watching starts before the last look at the name. In the other order a viewer registering
  // between the two would be missed until the timeout; this way it may be seen twice, which the
  // flag absorbs.
  auto* watcher = new QDBusServiceWatcher(name, bus_, QDBusServiceWatcher::WatchForRegistration, waiting);
  connect(watcher, &QDBusServiceWatcher::serviceRegistered, waiting, [finish] { finish(true); });
  QTimer::singleShot(wait, waiting, [finish] { finish(false); });
  // Taken between the caller's look and the watcher's start.
  if (bus_.interface()->isServiceRegistered(name).value())
    QTimer::singleShot(0, waiting, [finish] { finish(true); });
}

void DBusRecordingViewerClient::Call(const QString& method, const QVariantList& args, ViewerCallback done) {
  QDBusMessage call = methodCall(method);
  call.setArguments(args);
  send(call, std::move(done));
}

// Tries the memory file first and falls back to the plain call when the bus passes no descriptors,
// the numbers of channels and blocks differ, or WriteSharedBlocks returns -1.
void DBusRecordingViewerClient::SetChannelValues(qint32 window, const QList<qint32>& channels,
                                                 const QList<double>& factors, double startMs,
                                                 const QList<QList<double>>& values, qint32 options,
                                                 ViewerCallback done) {
  const bool passesFiles = bus_.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing;
  const int fd = passesFiles && channels.size() == values.size() ? WriteSharedBlocks(values) : -1;
  if (fd < 0) {
    // Named with its class, since an unqualified call would come back to this override.
    RecordingViewerClient::SetChannelValues(window, channels, factors, startMs, values, options,
                                            std::move(done));
    return;
  }
  const QDBusUnixFileDescriptor file(fd);  // holds a copy of the descriptor
  ::close(fd);
  QDBusMessage call = methodCall(QString::fromLatin1(kSharedValuesMethod));
  // Channels and factors travel as bare arrays here, not in variants as in the plain call. front()
  // exists because an empty list has already given -1. Two channels of three values send a 48-byte
  // file and the count 3.
  call << window << QVariant::fromValue(channels) << QVariant::fromValue(factors) << startMs
       << QVariant::fromValue(file) << static_cast<qint32>(values.front().size()) << options;
  send(call, std::move(done));
}

void DBusRecordingViewerClient::send(const QDBusMessage& call, ViewerCallback done) {
  // A call on a bus that is not there never gets a reply: it fails here,
  // from the event loop as every answer comes.
  if (!bus_.isConnected()) {
    ViewerReply failed;
    failed.error = bus_.lastError().isValid() ? bus_.lastError().message() : QStringLiteral("no session bus");
    // With pending_ as context, a Forget before the event loop runs drops this answer too.
    QTimer::singleShot(0, pending_, [failed, done = std::move(done)] {
      if (done) done(failed);
    });
    return;
  }
  const QDBusPendingCall pending = bus_.asyncCall(call, static_cast<int>(kCallTimeout.count()));
  auto* watcher = new QDBusPendingCallWatcher(pending, pending_);
  connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
          [done = std::move(done)](QDBusPendingCallWatcher* w) {
            // Deleted later, not now: the watcher is still emitting its signal and its reply is
            // read on the next line.
            w->deleteLater();
            if (done) done(replyOf(w->reply()));
          });
}

// The watchers go, and with them every reply still to come.
void DBusRecordingViewerClient::Forget() {
  // Takes effect at once, for waits as well as calls. A message already sent is not recalled, so
  // the viewer may still carry it out.
  delete pending_;
  // A fresh parent keeps the client usable for new calls after Forget.
  pending_ = new QObject(this);
}

}  // namespace viewer::client
