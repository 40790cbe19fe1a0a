#pragma once
// The viewer's automation object over the user's session bus. Calls start
// the viewer through the bus when none runs (its service file).

#include <QDBusConnection>
#include <QObject>

#include "viewer/client/RecordingViewerClient.h"

namespace viewer::client {

class DBusRecordingViewerClient : public QObject, public RecordingViewerClient {
  Q_OBJECT
 public:
  explicit DBusRecordingViewerClient(QObject* parent = nullptr);
  DBusRecordingViewerClient(const QDBusConnection& bus, QObject* parent = nullptr);

  bool ViewerReachable() override;
  void Call(const QString& method, const QVariantList& args, ViewerCallback done) override;
  void Forget() override;

 private:
  QDBusConnection bus_;
  QObject* pending_;  // parent of the watchers of calls under way
};

}  // namespace viewer::client
