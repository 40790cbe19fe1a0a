/*
 * Runs the real initialisation and the real firmware check over the real link against a simulated
 * controller on a pseudo-terminal, and measures the times. The constructor prepares a copy of the
 * demo project, the simulator, the link and a message target. What a run posts goes through that
 * target to OnMessage and on to x_run, which is set before the run starts and cleared before its
 * objects go. Drive pumps the events and moves the rig's clock to the next deadline once both
 * sides are quiet; it judges this by byte counts that the Transport wrapper and the simulator
 * keep.
 */
#include "tarvini/core/tests/support/InitRunRig.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdlib>

#include "link/core/CBusTableFallback.h"
#include "link/core/CKvxTty.h"
#include "link/core/CTerminalHandOver.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/progdir/UserIni.h"
#include "platform/testing/FileBytes.h"
#include "platform/text/Text.h"
#include "tarvini/core/CFirmwareCheck.h"
#include "tarvini/core/CInitArchiv.h"
#include "tarvini/core/CInitSequence.h"
#include "tarvini/core/TarviniConstants.h"
#include "tarvini/core/TerminalProgram.h"

namespace tarvini::testing {

namespace {

constexpr int kSettleMs = 3;    // quiet that stands for waiting on a timer
constexpr int kResyncMs = 500;  // quiet after which bytes lost on the way are written off
constexpr int kTickMs = 2;      // the loop wakes at least this often
// Real time, not the rig's clock. A run that takes longer makes Drive return false.
constexpr int kRunLimitMs = 60000;
constexpr std::uint8_t kEnq = 0x05;
constexpr const char* kSampleIdentification = "@tKVX40@v5_22@i5_22a@p2006030290507@NPresse@A2";

void ensureCoreApp() {
  // Static because Qt keeps referring to argc and argv for as long as the application object
  // exists. The object itself is made once per process and stays until the process ends.
  static int argc = 1;
  static char name[] = "tarvini-run";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
}

double elapsedUs(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - from).count();
}

}  // namespace

// The serial transport, counting what the link takes and seeing what it writes.
class InitRunRig::Transport : public ctrllink::CTransport {
 public:
  // Owns the wrapped transport but merely refers to the rig, which therefore has to outlive it.
  Transport(std::unique_ptr<ctrllink::CKvxTty> tty, InitRunRig& rig) : x_tty(std::move(tty)), x_rig(rig) {}
  int Open(platform::msg::Hwnd r, platform::msg::Hwnd w) override { return x_tty->Open(r, w); }
  int Close() override { return x_tty->Close(); }
  platform::msg::Hwnd SetNotifyWindow(platform::msg::Hwnd w, int which) override {
    return x_tty->SetNotifyWindow(w, which);
  }
  int SetBaudRate(std::uint32_t rate) override { return x_tty->SetBaudRate(rate); }
  platform::msg::UINT GetDataMessage() const override { return x_tty->GetDataMessage(); }
  platform::msg::UINT GetWriteMessage() const override { return x_tty->GetWriteMessage(); }
  std::uint32_t GetReceiveCapacity() const override { return x_tty->GetReceiveCapacity(); }
  std::uint32_t GetSendCapacity() const override { return x_tty->GetSendCapacity(); }
  std::uint32_t GetReceiveUnit() const override { return x_tty->GetReceiveUnit(); }
  std::uint32_t GetFirstRequestAttempts() const override { return x_tty->GetFirstRequestAttempts(); }
  int GetConnectText() const override { return x_tty->GetConnectText(); }
  int GetDisconnectText() const override { return x_tty->GetDisconnectText(); }
  int GetEndByteMode() const override { return x_tty->GetEndByteMode(); }
  int Write(const std::uint8_t* data, std::uint32_t length) override {
    // Reported before the bytes go out, so they are counted before the simulator can have read
    // them, and the time taken for a request leaves out the write itself.
    x_rig.OnWrite(data, length);
    return x_tty->Write(data, length);
  }
  bool TakeReceived(platform::msg::WParam session, std::vector<std::uint8_t>& out) override {
    // The buffer may already hold bytes from an earlier call, so the growth is counted: 4 before
    // and 10 after add 6.
    const std::size_t before = out.size();
    const bool taken = x_tty->TakeReceived(session, out);
    x_rig.x_taken += out.size() - before;
    return taken;
  }
  std::string OpenFailureText(ctrllink::LinkUi& ui) const override { return x_tty->OpenFailureText(ui); }
  std::string LineLostText(ctrllink::LinkUi& ui) const override { return x_tty->LineLostText(ui); }

 private:
  std::unique_ptr<ctrllink::CKvxTty> x_tty;
  InitRunRig& x_rig;
};

InitRunRig::InitRunRig(const std::function<void(std::string&)>& editProject) {
  ensureCoreApp();
  platform::setProgramFolder(SUITE_PROG_DIR);
  suite::testing::copyTree(std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo", x_dir / "Demo");
  // Edits the copied project before it is opened below; a change made later would not reach the
  // records already read.
  if (editProject) {
    std::string text = suite::testing::readBytes(x_dir / "Demo/Demo._pr");
    editProject(text);
    suite::testing::writeBytes(x_dir / "Demo/Demo._pr", text);
  }
  x_projekt.Open(x_dir / "Demo/Demo._pr", 0);
  // Maps COM1 to the simulator's pseudo-terminal, so the link opens it like an ordinary port.
  const std::string ports = "[Ports]\r\nCOM1=" + x_sim.device() + "\r\n";
  const std::string ini = x_dir.put("TARVOS.ini", ports);
  // The terminal program, a process of its own, finds the port in the
  // user's main INI.
  x_dir.put(std::string("config/") + platform::kUserSuiteFolder + "/TARVOS.ini", ports);
  // Set for the whole process and replacing a value already there, so that the terminal program
  // inherits it when it is started.
  setenv("XDG_CONFIG_HOME", (x_dir / "config").c_str(), 1);
  x_sim.with([](tools::kvxsim::SimController& s) {
    s.state().identification = kSampleIdentification;
    s.state().monitorAnswers = {{"vk", "5_22a"}, {"ar", "0"}};
    return 0;
  });
  x_link.SetTransportFactory([this, ini](const ctrllink::LinkConnection& c) {
    auto tty = std::make_unique<ctrllink::CKvxTty>();
    tty->ApplyConnection(c);
    tty->SetMainIni(ini);
    auto t = std::make_unique<Transport>(std::move(tty), *this);
    // The link becomes the owner when the pointer is returned; x_transport just points to the
    // object.
    x_transport = t.get();
    return t;
  });
  // Looked up at each call and not stored once, because a run changes the controller's address
  // while it works.
  x_link.SetStationProvider(
      [this] { return static_cast<std::uint8_t>(platform::text::toLong(Controller().adresse)); });
  x_link.SetTextFileLocator([this] { return x_projekt.GetInterfaceTextPath("d_"); });
  x_link.BusTableFallback().SetControllerFolderLocator([this] { return x_projekt.GetControllerDir(); });
  x_link.SetLanguagePrefix("d_");
  x_link.SetDefinitionsExportOrder(ctrllink::CReceiverProtoWnd::DefinitionsExport::OlderFirst);
  x_target = std::make_unique<platform::msg::MessageWindow>(
      [this](platform::msg::UINT m, platform::msg::WParam w, platform::msg::LParam l) {
        OnMessage(static_cast<int>(m), static_cast<int>(w), static_cast<int>(l));
        return platform::msg::LResult{0};
      });
  // Posts go to the rig's message target and come back to the run from there.
  x_host.post = [this](int m, int code, int value) {
    // Posted, not called directly: the run gets the message from the event loop after its own
    // function has returned, and is not entered again from within.
    platform::msg::PostMessage(x_target->hwnd(), static_cast<platform::msg::UINT>(m),
                               static_cast<platform::msg::WParam>(code),
                               static_cast<platform::msg::LParam>(value));
  };
  // Drive waits in processEvents until something happens. Without this tick a quiet line would
  // leave it waiting there, and the clock would not move on.
  x_tick.start(kTickMs);
}

InitRunRig::~InitRunRig() {
  x_tick.stop();
  // A run that was cut off by the time limit may have left the connection open.
  if (x_link.IsConnected()) x_link.Disconnect();
}

std::unique_ptr<ReceiverInitLink> InitRunRig::MakeLink() {
  const CInitArchiv archive(x_projekt);
  // Made anew for each run from the current controller, so changes to the record between two runs
  // take effect.
  return std::make_unique<ReceiverInitLink>(
      x_link, x_target->hwnd(), Controller(), x_projekt.GetLibraryPath(std::string(SUITE_PROG_DIR) + "/"),
      "d_", x_projekt.GetGleichlauf(),
      ArchiveFlags{archive.Settings().GetAktiv(), archive.Settings().GetNcQuelle()});
}

bool InitRunRig::RunInitialisation(bool noQuestions) {
  const std::unique_ptr<ReceiverInitLink> link = MakeLink();
  CInitSequence run(x_host, *link, Controller(), Folder(), "d_", x_projekt.GetGleichlauf());
  // Refers to a local object, so it has to be set before Start and cleared before this function
  // returns. Messages that arrive later are counted but go no further.
  x_run = [&run](int m, int code, int value) { run.OnMessage(m, code, value); };
  x_times = {};
  // Makes the first message of the run count as a completion, from which the time to the next
  // request is taken.
  x_awaitingRequest = false;
  run.Start(noQuestions);
  // Tells whether the run came to its end in time, not whether it succeeded. If Start declined,
  // Running() is already false and Drive returns at once.
  const bool ended = Drive([&run] { return !run.Running(); }, kRunLimitMs);
  x_run = nullptr;
  return ended;
}

bool InitRunRig::RunFirmwareCheck(bool noQuestions) {
  const std::unique_ptr<ReceiverInitLink> link = MakeLink();
  std::string answer;
  TerminalProgram terminal(
      [this, &answer](const std::string& text) {
        // A message carries numbers only, so the text is kept here and the message just says that
        // it has arrived. The check then gets it from the loop like its other events.
        answer = text;
        x_host.Post(runmsg::kAnswerReceived, 0, 0);
      },
      [this] { x_host.Post(runmsg::kTerminalEnded, 0, 0); });
  CFirmwareCheck check(x_host, *link, terminal, Controller(), Folder(), "d_");
  x_run = [&](int m, int code, int value) {
    if (m == runmsg::kAnswerReceived) return check.OnAnswer(answer);
    if (m == runmsg::kTerminalEnded) return check.OnTerminalEnded();
    check.OnMessage(m, code, value);
  };
  x_times = {};
  check.Start(noQuestions);
  const bool ended = Drive([&check] { return !check.Running(); }, kRunLimitMs);
  x_run = nullptr;
  return ended;
}

std::vector<std::string> InitRunRig::Telegrams() {
  return x_sim.with([](tools::kvxsim::SimController& s) { return s.state().telegrams; });
}

InitRunRig::Snapshot InitRunRig::Take() const {
  // Six counters that only mean something compared with an earlier set: a difference in one of
  // them is activity and restarts the quiet time in Drive.
  return {x_sim.bytesWritten(), x_sim.bytesRead(), x_taken, x_written, x_writes, x_messages};
}

// While the terminal program has the port, only its own exchange moves on.
bool InitRunRig::TerminalRunning() {
  return x_link.IsConnected() && x_link.TerminalHandOver().IsLent() &&
         x_link.TerminalHandOver().ProgramId() > 0;
}

bool InitRunRig::Drive(const std::function<bool()>& done, int limitMs) {
  // One timer for the limit of the whole run, the other for the time since the counters last
  // changed.
  QElapsedTimer wall, still;
  wall.start();
  still.start();
  Snapshot last = Take();
  while (!done()) {
    if (wall.elapsed() > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    const Snapshot now = Take();
    if (!(now == last)) {
      last = now;
      still.restart();
      continue;
    }
    const bool terminal = TerminalRunning();
    if (x_terminalWasRunning && !terminal) {
      // The terminal program closed the line: the simulator leaves its
      // monitor, also when the port opened again before it saw the line drop,
      // and what went between the two is written off.
      x_sim.with([](tools::kvxsim::SimController& sim) {
        sim.hangUp();
        return 0;
      });
      // From here on the difference counts as gone. With 120 bytes written by the simulator and
      // 100 taken, the baseline is 20; at 150 written the line is settled again once 130 are
      // taken.
      x_baseline = now.simWritten - now.taken;
      x_readBaseline = now.written - now.simRead;
    }
    x_terminalWasRunning = terminal;
    // The clock stands still while the simulator is busy or the terminal program works, otherwise
    // the link's timeouts would run out during an exchange that is still going on.
    if (!x_sim.idle() || terminal) continue;
    // Every byte either way has arrived (a pseudo-terminal hands bytes on a
    // little later than they were written).
    const bool settled =
        now.simWritten - x_baseline == now.taken && now.written - x_readBaseline == now.simRead;
    // 3 ms are enough when the counts agree. If they do not, bytes may still be on the way, and
    // the rig waits 500 ms before it gives them up.
    if (still.elapsed() < (settled ? kSettleMs : kResyncMs)) continue;
    // Moves the baselines to the present difference, so that lost bytes cost the long wait once
    // and not before each further step.
    if (!settled) {
      x_baseline = now.simWritten - now.taken;
      x_readBaseline = now.written - now.simRead;
    }
    const std::optional<std::int64_t> next = x_clock.nextDeadline();
    if (!next) continue;
    // A deadline already past gives a step of 0, so the clock does not go backwards.
    const std::int64_t step = std::max<std::int64_t>(*next - x_clock.nowMs(), 0);
    // The real time spent waiting here belongs to the rig, not to the link. It is summed up so
    // that OnWrite can take it out of its figures.
    x_times.quietMs += static_cast<double>(still.nsecsElapsed()) / 1e6;
    x_times.clockMs += step;
    x_clock.advance(step);
    // Taken after the step, since timers that fire in it may write or post. The next step again
    // needs a full quiet time.
    last = Take();
    still.restart();
  }
  x_times.wallMs = static_cast<double>(wall.nsecsElapsed()) / 1e6;
  return true;
}

// The first message after a request's last byte stands for its completion.
void InitRunRig::OnMessage(int message, int code, int value) {
  ++x_messages;
  // Further messages before the next request leave the time as it is, so the first one counts.
  if (!x_awaitingRequest) {
    x_awaitingRequest = true;
    x_lastCompletion = std::chrono::steady_clock::now();
    x_quietAtCompletion = x_times.quietMs;
  }
  // Passed on after the time was taken, so what the run does before its next request is part of
  // the measured span.
  if (x_run) x_run(message, code, value);
}

void InitRunRig::OnWrite(const std::uint8_t* data, std::uint32_t length) {
  ++x_writes;
  x_written += length;
  // A request is recognised by its first byte. Other writes, and a second such byte with no
  // message in between, add to the counters but give no time.
  if (!x_awaitingRequest || length == 0 || data[0] != kEnq) return;
  x_awaitingRequest = false;
  // Elapsed time less the rig's own waiting. With 12000 µs elapsed and the quiet time grown from 4
  // to 9 ms, 12000 - 5 * 1000 = 7000 µs are stored.
  x_times.completionToRequestUs.push_back(elapsedUs(x_lastCompletion) -
                                          (x_times.quietMs - x_quietAtCompletion) * 1000.0);
}

}  // namespace tarvini::testing
