// Host turnaround of the cyclic status poll over a real pseudo-terminal to
// the simulator program: from the link taking a reply's last bytes to the
// completion message reaching its window, and to the next request's first
// byte handed to the line (the completion is posted on the way, so this
// bounds "completion posted -> next first byte" from above). 1000 polls; medians and 99th
// percentiles in microseconds. The wire (the simulator's answer time) is not
// part of either figure.
//
//   bench_link_turnaround [polls]

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/support/ForwardingTransport.h"
#include "bench/support/SimulatorProgram.h"
#include "bench/support/TurnaroundFigures.h"
#include "link/core/CKvxTty.h"
#include "link/core/CReceiverProtoWnd.h"
#include "link/core/LinkConstants.h"
#include "platform/msg/MessageWindow.h"
#include "platform/progdir/ProgramFolder.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::support::micros;

constexpr int kReportWidth = 40;

// Notes when replies are taken and requests written.
class TimedTransport : public bench::support::ForwardingTransport {
 public:
  using ForwardingTransport::ForwardingTransport;
  int Write(const std::uint8_t* data, std::uint32_t length) override {
    // A poll (ENQ, station) opens the next request: time it from the reply
    // that ended the previous one.
    if (replyPending && length == 2 && data[0] == 0x05) {
      takenToNextPoll.push_back(micros(Clock::now() - lastTaken));
      replyPending = false;
    }
    return ForwardingTransport::Write(data, length);
  }
  bool TakeReceived(platform::msg::WParam session, std::vector<std::uint8_t>& out) override {
    const bool ok = ForwardingTransport::TakeReceived(session, out);
    if (ok && !out.empty()) lastTaken = Clock::now();
    return ok;
  }

  Clock::time_point lastTaken;
  bool replyPending = false;  // set when a completion arrived
  std::vector<double> takenToNextPoll;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int polls = argc > 1 ? std::max(10, std::atoi(argv[1])) : 1000;
  platform::setProgramFolder(SUITE_PROG_DIR);
  bench::support::SimulatorProgram sim;
  if (!sim.start()) return 1;

  ctrllink::CReceiverProtoWnd link;
  TimedTransport* timed = nullptr;
  if (const int r = bench::support::connectTimed(link, sim.ini(), timed); r != 0) {
    std::fprintf(stderr, "connect failed: %d\n", r);
    return 1;
  }

  std::vector<double> replyToCompletion;
  int done = 0;
  platform::msg::MessageWindow target(
      [&](platform::msg::UINT m, platform::msg::WParam w, platform::msg::LParam) {
        if (m != ctrllink::kStatusCompletion || w != 0) return platform::msg::LResult{0};
        replyToCompletion.push_back(micros(Clock::now() - timed->lastTaken));
        timed->replyPending = true;  // the next poll ends this turnaround
        ++done;
        return platform::msg::LResult{0};
      });
  std::uint8_t status[ctrllink::kStatusBufferBytes];
  timed->lastTaken = Clock::now();  // no sample is ever timed from the clock's epoch
  link.StatusHolen(target.hwnd(), ctrllink::kStatusCompletion, status, sizeof status, 1);
  QElapsedTimer wall;
  wall.start();
  while (done < polls && wall.elapsed() < 60000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  }
  const double perPoll = static_cast<double>(wall.elapsed()) / std::max(done, 1);
  const std::vector<double> takenToNextPoll = timed->takenToNextPoll;  // the transport goes with the link
  link.CancelRequestsOfWindow(target.hwnd());
  link.Disconnect();
  sim.stop();
  if (replyToCompletion.empty() || takenToNextPoll.empty()) return 1;
  std::printf("%d status polls, %.2f ms per poll on the line\n", done, perPoll);
  bench::support::reportMicros(kReportWidth, "last reply bytes taken -> completion handled",
                               replyToCompletion);
  bench::support::reportMicros(kReportWidth, "last reply bytes taken -> next poll written", takenToNextPoll);
  return 0;
}
