#pragma once
// The viewer's automation object over the user's session bus. Calls start
// the viewer through the bus when none runs (its service file).

#include <QDBusConnection>
#include <QObject>

class QDBusMessage;

#include "viewer/client/RecordingViewerClient.h"

namespace viewer::client {

class DBusRecordingViewerClient : public QObject, public RecordingViewerClient {
  Q_OBJECT
 public:
  explicit DBusRecordingViewerClient(QObject* parent = nullptr);
  DBusRecordingViewerClient(const QDBusConnection& bus, QObject* parent = nullptr);

  bool ViewerReachable() override;
  void WaitForViewer(std::chrono::milliseconds wait, std::function<void(bool up)> done) override;
  void Call(const QString& method, const QVariantList& args, ViewerCallback done) override;
  void Forget() override;
  // Blocks of one length go as a sealed memory file where the bus passes
  // file descriptors; anything else as the plain call.
  void SetChannelValues(qint32 window, const QList<qint32>& channels, const QList<double>& factors,
                        double startMs, const QList<QList<double>>& values, qint32 options,
                        ViewerCallback done) override;

 private:
  void send(const QDBusMessage& call, ViewerCallback done);

  QDBusConnection bus_;
  QObject* pending_;  // parent of the watchers of calls under way
};

}  // namespace viewer::client
