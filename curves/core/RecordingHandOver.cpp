/*
 * Sends a recording's path to the viewer, at once when it is reachable, otherwise after a limited
 * wait. During that wait a shared string holds the path, so later calls replace the file instead
 * of starting a second wait. Create must come first, and Release ends the hand-over until the next
 * Create.
 */
#include "curves/core/RecordingHandOver.h"

#include <QString>

#include "curves/core/RecordingConstants.h"
#include "project/model/Messages.h"
#include "viewer/client/RecordingViewerClient.h"

namespace curves {

using project::model::Message;
using project::model::showMessage;

namespace {

void ShowBusFailure(const QString& error) {
  Message m;
  if (!error.isEmpty()) m.literal(error.toStdString() + "\n\n");
  showMessage(m.text(XyText::kViewerFailed).literal(" 3"));
}

}  // namespace

bool RecordingHandOver::Create() {
  x_created = x_client != nullptr;
  return x_created;
}

void RecordingHandOver::ShowRecording(const std::string& path) {
  if (!HasViewer()) return;
  if (x_waitingFor) {
    *x_waitingFor = path;  // the wait under way shows the latest file
    return;
  }
  if (x_client->ViewerReachable()) {
    send(path);
    return;
  }
  auto file = std::make_shared<std::string>(path);
  x_waitingFor = file;
  // The callback shares the string, so it sends the path stored last, and clears the member first
  // so that a later call can start a new wait.
  x_client->WaitForViewer(kXyViewerStartWait, [this, file](bool up) {
    x_waitingFor.reset();
    if (up)
      send(*file);
    else
      showMessage(Message().text(XyText::kViewerNotRunning));
  });
}

void RecordingHandOver::send(const std::string& path) {
  // One bus failure of a hand-over is reported once, though both calls fail.
  auto reported = std::make_shared<bool>(false);
  x_client->LoadGraphics(QString::fromStdString(path), [reported](const viewer::client::ViewerReply& r) {
    if (!r.ok) {
      *reported = true;
      ShowBusFailure(r.error);
    } else if (r.value.toInt() == 0) {
      showMessage(Message().text(XyText::kViewerNotLoaded));
    }
  });
  x_client->Command(QStringLiteral("SHOW"), [reported](const viewer::client::ViewerReply& r) {
    if (r.ok || *reported) return;
    *reported = true;
    ShowBusFailure(r.error);
  });
}

void RecordingHandOver::Release() {
  // The callbacks must be dropped before this object goes, since the one for the wait uses it.
  if (x_client && x_created) x_client->Forget();
  x_waitingFor.reset();
  x_created = false;
}

}  // namespace curves
