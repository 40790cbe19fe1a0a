/*
 * Runs a link without hardware or real time: the fixture gives it a simulator transport and a
 * manual clock, and a Recorder collects the messages its window receives. Tests queue a request,
 * advance the clock and call pump() to deliver what was posted. Scripted requests write to two
 * logs shared by the whole process, which the fixture empties before each test.
 */
#include "link/core/tests/support/LinkFixture.h"

#include "link/core/LinkConstants.h"
#include "platform/progdir/ProgramFolder.h"

namespace ctrllink::testing {

void ensureCoreApp() {
  // Qt keeps references to these for as long as the application object lives, so they must be
  // static.
  static int argc = 1;
  static char name[] = "link_tests";
  static char* argv[] = {name, nullptr};
  // Widget tests make their QApplication first.
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

void pump(int rounds) {
  for (int i = 0; i < rounds; ++i) QCoreApplication::sendPostedEvents();
}

Recorder::Recorder(platform::msg::Clock* clock)
    : window_(std::make_unique<platform::msg::MessageWindow>(
          [this](platform::msg::UINT m, platform::msg::WParam w, platform::msg::LParam l) {
            // Stored before the callback runs, so onMessage already finds the message in the list.
            messages.push_back({m, w, l});
            if (onMessage) onMessage(messages.back());
            return platform::msg::LResult{0};
          },
          clock)) {}

std::vector<Received> Recorder::only(std::uint32_t message) const {
  std::vector<Received> out;
  for (const Received& r : messages)
    if (r.message == message) out.push_back(r);
  return out;
}

std::string& fakeLog() {
  static std::string log;
  return log;
}

std::string& fakeBufferSeen() {
  static std::string seen;
  return seen;
}

namespace {

// Byte 0 is the result code, byte 1 the label, byte 2 the wish to end at once. Byte 3 is logged
// and then overwritten, so a repeated start logs q if it got a fresh buffer and X if it got the
// used one.
int fakeStep(void* host, const iflib::ProtoHostServices* s, int event) {
  std::uint8_t* buffer = nullptr;
  std::uint32_t offset = 0;
  s->GetTelegram(host, &buffer, &offset);
  if (event == iflib::ProtoEvent::kStart) {
    fakeLog() += static_cast<char>(buffer[1]);
    fakeBufferSeen() += static_cast<char>(buffer[3]);
    buffer[3] = 'X';
    if (buffer[2] != 0) {
      s->SetResult(host, buffer[0], 0);
      return iflib::kProtoFinished;
    }
    s->StartRequestTimer(host);
    return 4;
  }
  if (event == iflib::ProtoEvent::kTimerExpired) {
    s->StopRequestTimer(host);
    s->SetResult(host, buffer[0], 0);
    return iflib::kProtoFinished;
  }
  return event;
}

}  // namespace

OwnedRequest fakeRequest(char label, std::uint8_t code, std::uint8_t kind, platform::msg::Hwnd target,
                         std::uint32_t message, std::uint32_t timeoutMs, bool endAtStart) {
  OwnedRequest r;
  // Label 'A' with code 7 gives {7, 'A', 0, 'q'}, the layout fakeStep() reads.
  r.buffer = {code, static_cast<std::uint8_t>(label), static_cast<std::uint8_t>(endAtStart ? 1 : 0), 'q'};
  r.rq.step = &fakeStep;
  r.rq.kind = kind;
  r.rq.timeoutMs = timeoutMs;
  r.rq.targetWindow = static_cast<std::uintptr_t>(target);
  r.rq.completionMessage = message;
  return r;
}

LinkFixture::LinkFixture() {
  ensureCoreApp();
  platform::setProgramFolder(SUITE_PROG_DIR);
  fakeLog().clear();
  fakeBufferSeen().clear();
  link_ = std::make_unique<CReceiverProtoWnd>(&ui_, &clock_);
  link_->SetTransportFactory([this](const LinkConnection&) {
    auto t = std::make_unique<SimTransport>(&sim_);
    // The link owns the transport; this pointer only borrows the newest one and changes with each
    // call of the factory.
    transport_ = t.get();
    return t;
  });
  link_->SetStationProvider([] { return std::uint8_t{1}; });
}

LinkFixture::~LinkFixture() {
  // The link goes first, while the clock, the UI and the simulator it uses still exist.
  link_.reset();
  pump(2);
  platform::setProgramFolder("");
}

int LinkFixture::connect(std::uint32_t notify, const std::string& library) {
  LinkConnection c;
  c.Set(LinkType::kSerial, library, platform::msg::Hwnd::Null, notify, "1", "9600", "8", "e", "1", "0", "");
  return link_->Connect(c);
}

}  // namespace ctrllink::testing
