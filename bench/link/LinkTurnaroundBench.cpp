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
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "link/core/CKvxTty.h"
#include "link/core/CReceiverProtoWnd.h"
#include "link/core/LinkConstants.h"
#include "platform/msg/MessageWindow.h"
#include "platform/progdir/ProgramFolder.h"

namespace {

using Clock = std::chrono::steady_clock;
using ctrllink::CTransport;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Forwards to the serial transport and notes when replies are taken and
// requests written.
class TimedTransport : public CTransport {
 public:
  explicit TimedTransport(std::unique_ptr<ctrllink::CKvxTty> tty) : tty_(std::move(tty)) {}
  int Open(platform::msg::Hwnd r, platform::msg::Hwnd w) override { return tty_->Open(r, w); }
  int Close() override { return tty_->Close(); }
  platform::msg::Hwnd SetNotifyWindow(platform::msg::Hwnd w, int which) override {
    return tty_->SetNotifyWindow(w, which);
  }
  int SetBaudRate(std::uint32_t rate) override { return tty_->SetBaudRate(rate); }
  platform::msg::UINT GetDataMessage() const override { return tty_->GetDataMessage(); }
  platform::msg::UINT GetWriteMessage() const override { return tty_->GetWriteMessage(); }
  std::uint32_t GetReceiveCapacity() const override { return tty_->GetReceiveCapacity(); }
  std::uint32_t GetSendCapacity() const override { return tty_->GetSendCapacity(); }
  std::uint32_t GetReceiveUnit() const override { return tty_->GetReceiveUnit(); }
  std::uint32_t GetFirstRequestAttempts() const override { return tty_->GetFirstRequestAttempts(); }
  int GetConnectText() const override { return tty_->GetConnectText(); }
  int GetDisconnectText() const override { return tty_->GetDisconnectText(); }
  int GetEndByteMode() const override { return tty_->GetEndByteMode(); }
  int Write(const std::uint8_t* data, std::uint32_t length) override {
    // A poll (ENQ, station) opens the next request: time it from the reply
    // that ended the previous one.
    if (replyPending && length == 2 && data[0] == 0x05) {
      takenToNextPoll.push_back(micros(Clock::now() - lastTaken));
      replyPending = false;
    }
    return tty_->Write(data, length);
  }
  bool TakeReceived(platform::msg::WParam session, std::vector<std::uint8_t>& out) override {
    const bool ok = tty_->TakeReceived(session, out);
    if (ok && !out.empty()) lastTaken = Clock::now();
    return ok;
  }

  Clock::time_point lastTaken;
  bool replyPending = false;  // set when a completion arrived
  std::vector<double> takenToNextPoll;

 private:
  std::unique_ptr<ctrllink::CKvxTty> tty_;
};

void report(const char* what, std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::printf("%-40s median %8.1f us   p99 %8.1f us   (n=%zu)\n", what, v[v.size() / 2],
              v[v.size() * 99 / 100], v.size());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int polls = argc > 1 ? std::max(10, std::atoi(argv[1])) : 1000;
  platform::setProgramFolder(SUITE_PROG_DIR);
  QProcess sim;
  sim.start(QString(SUITE_PROG_DIR) + "/kvxsim", {});
  if (!sim.waitForStarted(3000) || !sim.waitForReadyRead(3000)) return 1;
  const std::string device = sim.readLine().trimmed().toStdString();
  QTemporaryDir dir;
  const std::string ini = dir.filePath("TARVOS.ini").toStdString();
  std::ofstream(ini) << "[Ports]\r\nCOM1=" << device << "\r\n";

  ctrllink::CReceiverProtoWnd link;
  TimedTransport* timed = nullptr;
  link.SetTransportFactory([&](const ctrllink::LinkConnection& c) {
    auto tty = std::make_unique<ctrllink::CKvxTty>();
    tty->ApplyConnection(c);
    tty->SetMainIni(ini);
    auto t = std::make_unique<TimedTransport>(std::move(tty));
    timed = t.get();
    return t;
  });
  link.SetStationProvider([] { return std::uint8_t{1}; });
  ctrllink::LinkConnection c;
  c.Set(ctrllink::LinkType::kSerial, "selvar.dll", platform::msg::Hwnd::Null, 0, "1", "115200", "8", "n", "1",
        "0", "");
  if (const int r = link.Connect(c); r != 0) {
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
  sim.closeWriteChannel();
  sim.waitForFinished(3000);
  if (replyToCompletion.empty() || takenToNextPoll.empty()) return 1;
  std::printf("%d status polls, %.2f ms per poll on the line\n", done, perPoll);
  report("last reply bytes taken -> completion handled", replyToCompletion);
  report("last reply bytes taken -> next poll written", takenToNextPoll);
  return 0;
}
