#include "viewer/client/DBusRecordingViewerClient.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include "viewer/client/ViewerBus.h"

namespace viewer::client {
namespace {

ViewerReply replyOf(const QDBusMessage& message) {
  ViewerReply reply;
  if (message.type() != QDBusMessage::ReplyMessage) {
    reply.error = message.errorMessage().isEmpty() ? message.errorName() : message.errorMessage();
    return reply;
  }
  reply.ok = true;
  if (!message.arguments().isEmpty()) {
    QVariant value = message.arguments().front();
    if (value.canConvert<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    reply.value = value;
  }
  return reply;
}

}  // namespace

DBusRecordingViewerClient::DBusRecordingViewerClient(QObject* parent)
    : DBusRecordingViewerClient(QDBusConnection::sessionBus(), parent) {}

DBusRecordingViewerClient::DBusRecordingViewerClient(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(bus), pending_(new QObject(this)) {}

bool DBusRecordingViewerClient::ViewerReachable() {
  if (!bus_.isConnected()) return false;
  QDBusConnectionInterface* bus = bus_.interface();
  const QString name = QString::fromLatin1(kBusName);
  if (bus->isServiceRegistered(name).value()) return true;
  const QDBusReply<QStringList> activatable = bus->call(QStringLiteral("ListActivatableNames"));
  return activatable.isValid() && activatable.value().contains(name);
}

void DBusRecordingViewerClient::Call(const QString& method, const QVariantList& args, ViewerCallback done) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(QString::fromLatin1(kBusName), QString::fromLatin1(kComObjectPath),
                                     QString::fromLatin1(kComInterface), method);
  call.setArguments(args);
  const QDBusPendingCall pending = bus_.asyncCall(call, static_cast<int>(kCallTimeout.count()));
  auto* watcher = new QDBusPendingCallWatcher(pending, pending_);
  connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
          [done = std::move(done)](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            if (done) done(replyOf(w->reply()));
          });
}

// The watchers go, and with them every reply still to come.
void DBusRecordingViewerClient::Forget() {
  delete pending_;
  pending_ = new QObject(this);
}

}  // namespace viewer::client
