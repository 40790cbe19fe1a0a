#pragma once
// Hands a recording file to the recording viewer with asynchronous calls, so
// the program never waits on the viewer. The viewer is looked for at every
// hand-over: one registered with the bus or started after the recording view
// was made is found. One that is not there yet (the user is starting it) is
// waited for a while; then the user is told in words. Failures of the calls
// are reported when their replies arrive.

#include <memory>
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

  // False in a program without a viewer; the hand-over then does nothing.
  bool Create();
  // LoadGraphics with the path, then Command "SHOW", once a viewer answers
  // on the bus or the bus can start one. Nothing without a viewer.
  void ShowRecording(const std::string& path);
  // Replies and waits still under way are dropped.
  void Release();
  bool HasViewer() const { return x_client != nullptr && x_created; }

 private:
  void send(const std::string& path);

  viewer::client::RecordingViewerClient* x_client;
  bool x_created = false;
  // The file to show when the viewer comes up; set while waiting for it.
  std::shared_ptr<std::string> x_waitingFor;
};

}  // namespace curves
