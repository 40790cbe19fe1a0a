#include "curves/core/RecordingHandOver.h"

#include <QString>

#include <memory>

#include "curves/core/RecordingConstants.h"
#include "shell/model/Messages.h"
#include "viewer/client/RecordingViewerClient.h"

namespace curves {

using shell::model::Message;
using shell::model::showMessage;

namespace {

void ShowBusFailure(const QString& error) {
  Message m;
  if (!error.isEmpty()) m.literal(error.toStdString() + "\n\n");
  showMessage(m.text(XyText::kViewerFailed).literal(" 3"));
}

}  // namespace

bool RecordingHandOver::Create() {
  if (!x_client) return false;  // a program without a viewer
  x_created = x_client->ViewerReachable();
  if (!x_created) showMessage(Message().text(XyText::kViewerFailed).literal(" 1"));
  return x_created;
}

void RecordingHandOver::ShowRecording(const std::string& path) {
  if (!HasViewer()) return;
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
  if (x_client && x_created) x_client->Forget();
  x_created = false;
}

}  // namespace curves
