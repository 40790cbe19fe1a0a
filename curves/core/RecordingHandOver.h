#pragma once
// Hands a recording file to the recording viewer: the viewer's name must be
// reachable (or startable) on the bus when the recording view is made;
// afterwards every recording is loaded and the viewer shown with
// asynchronous calls, so the program never waits on the viewer. Failures
// are reported when their replies arrive.

#include <string>

namespace viewer::client {
class RecordingViewerClient;
}

namespace curves {

class RecordingHandOver {
 public:
  // `client` may be null (no viewer in this program).
  explicit RecordingHandOver(viewer::client::RecordingViewerClient* client) : x_client(client) {}
  ~RecordingHandOver() { Release(); }
  RecordingHandOver(const RecordingHandOver&) = delete;
  RecordingHandOver& operator=(const RecordingHandOver&) = delete;

  // Checks the viewer once; when it cannot be reached, 12027 " 1" is shown
  // and the hand-over does nothing from then on. False in that case, and
  // (without a message) in a program without a viewer.
  bool Create();
  // LoadGraphics with the path, then Command "SHOW". Nothing without a viewer.
  void ShowRecording(const std::string& path);
  // Replies still under way are dropped.
  void Release();
  bool HasViewer() const { return x_client != nullptr && x_created; }

 private:
  viewer::client::RecordingViewerClient* x_client;
  bool x_created = false;
};

}  // namespace curves
