#pragma once
// A program's line to the recording viewer's automation object. Every call
// is asynchronous: it returns at once and its reply arrives later on the
// caller's event loop, so a caller (the link's thread, a dialog) never waits
// for the viewer. Replies that arrive after Forget() or after the client is
// gone are dropped. Tests use FakeRecordingViewerClient.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <chrono>
#include <functional>

namespace viewer::client {

struct ViewerReply {
  bool ok = false;  // false: the call failed (no viewer, bus error, timeout)
  QVariant value;   // the method's result; a variant's content unwrapped
  QString error;    // the bus's error text when not ok
};
using ViewerCallback = std::function<void(const ViewerReply&)>;

class RecordingViewerClient {
 public:
  virtual ~RecordingViewerClient() = default;

  // True when a viewer runs on the bus or the bus can start one.
  virtual bool ViewerReachable() = 0;
  // Waits without blocking for a viewer to take its name on the bus (one
  // the user is starting): done(true) when it does, done(false) when none
  // has after `wait`. Nothing after Forget().
  virtual void WaitForViewer(std::chrono::milliseconds wait, std::function<void(bool up)> done) = 0;
  // Calls a method of the automation interface; done (may be empty) runs
  // with the reply. Arguments in the method's D-Bus types; a variant
  // argument is passed as QDBusVariant.
  virtual void Call(const QString& method, const QVariantList& args, ViewerCallback done) = 0;
  // Replies of calls under way will not be delivered.
  virtual void Forget() = 0;

  void LoadGraphics(const QString& fileName, ViewerCallback done);
  // A command text ("SHOW", "LANGUAGE = ENU", ...).
  void Command(const QString& text, ViewerCallback done);
  // Releases this program's object: a viewer started for it alone ends.
  void Release(ViewerCallback done);
  // SetChannelValues with a list of channels, each with its factor and its
  // block of values. Here as a plain call; the bus client hands blocks of
  // one length over in shared memory.
  virtual void SetChannelValues(qint32 window, const QList<qint32>& channels, const QList<double>& factors,
                                double startMs, const QList<QList<double>>& values, qint32 options,
                                ViewerCallback done);
};

}  // namespace viewer::client
