/*
 * Sets up the compiler object and its event connection, and takes both down again. The value of
 * ready_ ties the two halves together: create sets it once the sink is advised, and release acts
 * only while it is set, because cookie_ has a meaning only then.
 */
#include "nc/core/NcCompilerClient.h"

#include "nc/core/NcCompilerConstants.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace nc {
namespace com = platform::com;

std::int32_t NcCompilerClient::languageForPrefix(const std::string& prefix) {
  return prefix == "d_" ? compilerclient::kGerman : compilerclient::kEnglish;
}

namespace {

constexpr int kEventSliceMs = 10;

// One slice of StopCompile's wait: this thread's event loop until the
// compile is done or the slice is over.
void runEventLoop(int ms, const std::function<bool()>& done) {
  const QDeadlineTimer deadline(ms);
  // done is asked first, so a compile that has already ended processes no further events here.
  while (!done() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, kEventSliceMs);
}

}  // namespace

com::ConnectionPoint* NcCompilerClient::eventPoint() const {
  const auto container =
      com::queryInterface<com::IConnectionPointContainer>(holder_.get(), com::kIidConnectionPointContainer);
  com::ConnectionPoint* point = nullptr;
  if (!container || com::failed(container->FindConnectionPoint(ostrel::kIidCompInfEvents, &point)))
    return nullptr;
  return point;
}

void NcCompilerClient::create(const std::string& languagePrefix, const ShowMessage& show, AskYesNo ask) {
  ready_ = false;
  const bool created = holder_.create();
  if (created) {
    if (auto host = com::queryInterface<ostrel::ICompInfHost>(holder_.get(), ostrel::kIidCompInfHost))
      host->SetHost({&runEventLoop, std::move(ask)});
    // A language that cannot be set is reported but does not end the set-up: the sink is still
    // advised and ready_ can become true.
    try {
      holder_.PutLanguage(languageForPrefix(languagePrefix));
    } catch (const CComException& e) {
      if (!e.message().empty()) show(0, e.message());
    }
  }
  sink_ = CCompInfEventSink::create();
  com::ConnectionPoint* point = created ? eventPoint() : nullptr;
  // The connection point holds the sink from here on.
  ready_ = point && com::succeeded(point->Advise(sink_.get(), &cookie_));
  if (!ready_) show(compilerclient::kCompilerUnavailableText, {});
}

void NcCompilerClient::release() {
  if (!ready_) return;
  // Cleared before StopCompile, which may throw; a second release then does nothing instead of
  // unadvising the same cookie again.
  ready_ = false;
  if (com::ConnectionPoint* point = eventPoint()) point->Unadvise(cookie_);
  holder_.StopCompile();
}

}  // namespace nc
