#include "viewer/client/RecordingViewerClient.h"

#include <QDBusVariant>

namespace viewer::client {

void RecordingViewerClient::LoadGraphics(const QString& fileName, ViewerCallback done) {
  Call(QStringLiteral("LoadGraphics"), {fileName}, std::move(done));
}

void RecordingViewerClient::Command(const QString& text, ViewerCallback done) {
  Call(QStringLiteral("Command"), {QVariant::fromValue(QDBusVariant(text))}, std::move(done));
}

}  // namespace viewer::client
