/*
 * Runs the real port and transfer engine against a simulated controller and waits for their
 * messages. The engine writes through the logging line to the port, and what comes back reaches
 * the recorder as window messages. A test starts a transfer and calls drive(), which pumps events
 * and moves the manual clock whenever the line is quiet. code() and value() then read the latest
 * completion from the recorder.
 */
#include "kvxtty/core/tests/support/KomFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <thread>

#include "kvxtty/core/KvxTtyConstants.h"
#include "platform/profile/Profile.h"

namespace kvxtty::testing {

using platform::msg::LParam;
using platform::msg::UINT;
using platform::msg::WParam;

void ensureCoreApp() {
  // QCoreApplication keeps references to argc and argv, so they must live as long as it does. The
  // application is created once and never deleted.
  static int argc = 1;
  static char name[] = "kvxtty_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

Recorder::Recorder(platform::msg::Clock* clock)
    : window_(std::make_unique<platform::msg::MessageWindow>(
          [this](UINT m, WParam w, LParam l) {
            messages.push_back({m, w, l});
            // lParam carries a pointer to the received bytes, and take() fetches them. With
            // collect off, the message is recorded but its bytes are left alone.
            if (collect && m == WM_SERIAL_DATA && l != 0)
              forwarded += reinterpret_cast<ReceivedBytes*>(l)->take();
            return platform::msg::LResult{0};
          },
          clock)) {}

std::vector<Received> Recorder::only(std::uint32_t message) const {
  std::vector<Received> out;
  for (const Received& r : messages)
    if (r.message == message) out.push_back(r);
  return out;
}

int LoggingLine::Send(const std::uint8_t* data, std::size_t length) {
  if (threadRunning_) threadWrites.push_back(length);
  if (length == 18) ++headers;
  return tty_.Send(data, length);
}

// The INI entry that maps COM1 to the simulator's device must be written and set before Open looks
// the port up.
KomFixture::KomFixture() {
  ensureCoreApp();
  const std::string ini = dir_ / "TARVOS.ini";
  platform::profile::writeString(ini, "Ports", "COM1", sim_.device());
  tty_.SetMainIni(ini);
  kom_ = std::make_unique<CKvxTtyKom>(line_, &clock_);
  view_ = std::make_unique<Recorder>(&clock_);
  EXPECT_EQ(tty_.Open(view_->hwnd(), platform::msg::Hwnd::Null, "COM1"), 0);
}

KomFixture::~KomFixture() {
  // The engine works on the line, so it goes before the port is closed.
  kom_.reset();
  tty_.Close();
}

void KomFixture::settle() {
  QElapsedTimer quiet;
  QElapsedTimer total;
  quiet.start();
  total.start();
  // Quiet means 40 ms of real time without simulator activity. The 5 s limit ends the wait if the
  // line never rests.
  while (quiet.elapsed() < 40 && total.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (!sim_.idle()) quiet.restart();
    std::this_thread::yield();
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool KomFixture::pumpUntil(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    std::this_thread::yield();
  }
  return done();
}

bool KomFixture::drive(std::int64_t stepMs, int maxSteps) {
  // Counting earlier completions first keeps an old one from being taken for the new one.
  const std::size_t before = view_->only(kDone).size();
  const auto done = [&] { return view_->only(kDone).size() > before; };
  if (stepMs == 0) return pumpUntil(done);
  for (int step = 0; step <= maxSteps && !done(); ++step) {
    settle();
    // Time moves on only after the line has settled, so that a timer does not run out while bytes
    // are still on their way.
    if (!done()) clock_.advance(stepMs);
  }
  settle();
  return done();
}

int KomFixture::code() const {
  const auto done = view_->only(kDone);
  // 99 means no completion yet. wParam is unsigned, and the signed cast brings negative codes such
  // as -5 back.
  return done.empty() ? 99 : static_cast<int>(static_cast<LParam>(done.back().wParam));
}

long KomFixture::value() const {
  const auto done = view_->only(kDone);
  return done.empty() ? 0 : static_cast<long>(done.back().lParam);
}

// 98 means the start was refused and 97 that no completion came. Other values come from code().
int KomFixture::startMonitor() {
  if (kom_->StartMonitor(view_->hwnd(), kDone) != 0) return 98;
  if (!drive(1000)) return 97;
  return code();
}

std::string KomFixture::monitorImage(bool flash, std::uint32_t address, std::size_t length) {
  return sim_.with([&](tools::kvxsim::SimController& s) {
    return (flash ? s.monitor().flash() : s.monitor().ram()).read(address, length);
  });
}

}  // namespace kvxtty::testing
