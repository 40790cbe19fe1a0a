// Sending four NC programs of the largest size a controller takes (74,896
// code characters each, the last multiple of 8 under 74,903) with their
// R-parameter definitions to the simulator program on a pseudo-terminal, one
// after another as the NC communication window's series does: each
// completion queues the next program. Timed at the transport: from the link
// taking the controller's answer to the next bytes it hands to the line (the
// next block, or the poll that opens it; between programs the completion and
// the next program's request lie in between). The wire (the simulator's answer time) is not part of
// the figure.
// Goal: under 1 ms at the median, so that the wire limits a transfer.
//
//   bench_nc_transfer

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/ForwardingTransport.h"
#include "bench/support/SimulatorProgram.h"
#include "bench/support/TurnaroundFigures.h"
#include "link/core/CKvxTty.h"
#include "link/core/CReceiverProtoWnd.h"
#include "link/core/LinkConstants.h"
#include "platform/msg/MessageWindow.h"
#include "platform/progdir/ProgramFolder.h"
#include "records/CParamDefTabelle.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::support::micros;

constexpr int kPrograms = 4;
constexpr std::size_t kCodeChars = 74896;
constexpr std::uint32_t kSendDone = 0x65D;
constexpr std::uint8_t kStx = 0x02;
constexpr int kReportWidth = 44;

// Notes when answers are taken and telegrams written.
class TimedTransport : public bench::support::ForwardingTransport {
 public:
  using ForwardingTransport::ForwardingTransport;
  int Write(const std::uint8_t* data, std::uint32_t length) override {
    // Whatever the host writes next after an answer during the transfer
    // (the next block, or the poll that opens it) is timed from that answer.
    if (answered) {
      answerToNextBlock.push_back(micros(Clock::now() - lastTaken));
      answered = false;
    }
    if (length > 2 && data[0] == kStx && data[1] == 'n') inBlock = true;
    return ForwardingTransport::Write(data, length);
  }
  bool TakeReceived(platform::msg::WParam session, std::vector<std::uint8_t>& out) override {
    const bool ok = ForwardingTransport::TakeReceived(session, out);
    if (ok && !out.empty() && inBlock) {
      lastTaken = Clock::now();
      answered = true;
    }
    return ok;
  }

  Clock::time_point lastTaken;
  bool answered = false;
  bool inBlock = false;
  std::vector<double> answerToNextBlock;
};

std::string armouredCode() {
  std::mt19937 random(7);
  std::string code(kCodeChars, '\0');
  for (char& c : code) c = static_cast<char>(0x80 | (random() & 0x7F));
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  platform::setProgramFolder(SUITE_PROG_DIR);
  bench::support::SimulatorProgram sim;
  if (!sim.start()) {
    std::fprintf(stderr, "the simulator did not start\n");
    return 1;
  }
  const std::string code = sim.filePath("BENCH.cod");
  std::ofstream(code, std::ios::binary) << armouredCode();
  CParamDefTabelle definitions;
  if (definitions.Load(std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo/Presse/1k4.fhr") != 0)
    return 1;

  ctrllink::CReceiverProtoWnd link;
  link.SetAskBeforeWarnings(0);
  TimedTransport* timed = nullptr;
  if (const int r = bench::support::connectTimed(link, sim.ini(), timed); r != 0) {
    std::fprintf(stderr, "connect failed: %d\n", r);
    return 1;
  }

  int sent = 0, failed = 0;
  platform::msg::Hwnd self = platform::msg::Hwnd::Null;
  auto sendNext = [&] {
    // Program types 0 to 2 (general, axis 1, axis 2), the series' order.
    const int slot = sent % 3;
    return link.SendeNCProgramm(self, kSendDone, code, definitions.GetInFileOrder(), "1K4.FHR",
                                sent + 1 < kPrograms ? 1 : 0, slot, 0, 0, "");
  };
  platform::msg::MessageWindow target(
      [&](platform::msg::UINT m, platform::msg::WParam w, platform::msg::LParam) {
        if (m != kSendDone) return platform::msg::LResult{0};
        if (w != 0) ++failed;
        if (++sent < kPrograms && failed == 0 && sendNext() != 0) ++failed;
        return platform::msg::LResult{0};
      });
  self = target.hwnd();
  QElapsedTimer wall;
  wall.start();
  if (const int r = sendNext(); r != 0) {
    std::fprintf(stderr, "the first program was not queued: %d\n", r);
    return 1;
  }
  while (sent < kPrograms && failed == 0 && wall.elapsed() < 300000)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  const double seconds = static_cast<double>(wall.elapsed()) / 1000.0;
  const std::vector<double> samples = timed->answerToNextBlock;
  link.Disconnect();
  sim.stop();
  if (failed != 0 || sent != kPrograms || samples.empty()) {
    std::fprintf(stderr, "transfer failed: %d of %d sent, %d failed\n", sent, kPrograms, failed);
    return 1;
  }
  std::printf("%d programs of %zu characters in %.2f s on the line\n", kPrograms, kCodeChars, seconds);
  bench::support::reportMicros(kReportWidth, "answer taken -> next bytes written", samples);
  return 0;
}
