/*
 * Stores calls and waits in the order they are made and lets a test end each by its index. An
 * entry ends once, by an answer or by Forget, and later attempts do nothing. Entries are marked
 * and kept, so indexes stay valid and a test can still inspect forgotten calls.
 */
#include "viewer/client/FakeRecordingViewerClient.h"

#include <QDBusVariant>

namespace viewer::client {

void FakeRecordingViewerClient::Call(const QString& method, const QVariantList& args, ViewerCallback done) {
  calls.push_back({method, args, std::move(done)});
  // The call is recorded first, so even an immediate answer finds it in calls, as its last entry.
  if (answerAtOnce) Answer(calls.size() - 1, *answerAtOnce);
}

void FakeRecordingViewerClient::WaitForViewer(std::chrono::milliseconds wait,
                                              std::function<void(bool up)> done) {
  waits.push_back({wait, std::move(done)});
}

void FakeRecordingViewerClient::Forget() {
  for (Recorded& call : calls) call.answered = true;
  for (Wait& w : waits) w.ended = true;
}

void FakeRecordingViewerClient::EndWait(std::size_t index, bool up) {
  if (index >= waits.size() || waits[index].ended) return;
  waits[index].ended = true;
  if (waits[index].done) waits[index].done(up);
}

void FakeRecordingViewerClient::Answer(std::size_t index, const ViewerReply& reply) {
  if (index >= calls.size() || calls[index].answered) return;
  // Marked before the callback runs, so a callback that answers the same index again has no
  // effect.
  calls[index].answered = true;
  if (calls[index].done) calls[index].done(reply);
}

QString FakeRecordingViewerClient::CommandText(std::size_t index) const {
  // Unwraps what Command wrapped: Command("SHOW") gives "SHOW", a LoadGraphics call gives an empty
  // string.
  if (index >= calls.size() || calls[index].method != QLatin1String("Command") || calls[index].args.isEmpty())
    return {};
  return calls[index].args.front().value<QDBusVariant>().variant().toString();
}

}  // namespace viewer::client
