/*
 * Turns the typed methods into a method name and an argument list for the virtual Call, so the bus
 * client and the fake share one encoding of the arguments.
 */
#include "viewer/client/RecordingViewerClient.h"

#include <QDBusMetaType>
#include <QDBusVariant>

namespace viewer::client {

void RecordingViewerClient::LoadGraphics(const QString& fileName, ViewerCallback done) {
  Call(QStringLiteral("LoadGraphics"), {fileName}, std::move(done));
}

void RecordingViewerClient::Command(const QString& text, ViewerCallback done) {
  // Wrapped because a bare QString would go out as a D-Bus string, not as a variant.
  Call(QStringLiteral("Command"), {QVariant::fromValue(QDBusVariant(text))}, std::move(done));
}

void RecordingViewerClient::Release(ViewerCallback done) {
  Call(QStringLiteral("Release"), {}, std::move(done));
}

void RecordingViewerClient::SetChannelValues(qint32 window, const QList<qint32>& channels,
                                             const QList<double>& factors, double startMs,
                                             const QList<QList<double>>& values, qint32 options,
                                             ViewerCallback done) {
  // Qt knows a list of doubles on the bus, but the nested list must be registered before it can be
  // marshalled. Repeating this on later calls changes nothing.
  qDBusRegisterMetaType<QList<QList<double>>>();
  // Only the three lists are wrapped; window, startMs and options go as plain values.
  const auto variant = [](const QVariant& v) { return QVariant::fromValue(QDBusVariant(v)); };
  Call(QStringLiteral("SetChannelValues"),
       {window, variant(QVariant::fromValue(channels)), variant(QVariant::fromValue(factors)), startMs,
        variant(QVariant::fromValue(values)), options},
       std::move(done));
}

}  // namespace viewer::client
