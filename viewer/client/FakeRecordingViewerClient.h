#pragma once
// A viewer client for tests: records each call and answers when the test
// says so (Answer), or at once with a fixed reply (answerAtOnce). Forget
// drops the calls still waiting, as the real client drops their replies.

#include <optional>
#include <vector>

#include "viewer/client/RecordingViewerClient.h"

namespace viewer::client {

class FakeRecordingViewerClient : public RecordingViewerClient {
 public:
  struct Recorded {
    QString method;
    QVariantList args;
    ViewerCallback done;
    bool answered = false;
  };

  bool ViewerReachable() override { return reachable; }
  void WaitForViewer(std::chrono::milliseconds wait, std::function<void(bool up)> done) override;
  void Call(const QString& method, const QVariantList& args, ViewerCallback done) override;
  void Forget() override;

  // Answers the call at index (no effect on a call answered or forgotten).
  void Answer(std::size_t index, const ViewerReply& reply);
  // Ends the wait at index: the viewer came up, or the wait ran out.
  void EndWait(std::size_t index, bool up);
  // The text of a Command call's argument, empty for other calls.
  QString CommandText(std::size_t index) const;

  bool reachable = true;
  std::optional<ViewerReply> answerAtOnce;
  std::vector<Recorded> calls;
  struct Wait {
    std::chrono::milliseconds wait;
    std::function<void(bool up)> done;
    bool ended = false;
  };
  std::vector<Wait> waits;
};

}  // namespace viewer::client
