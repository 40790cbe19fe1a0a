// ostrel-compile: compiles NC programs from a shell through the compiler
// module's object interface, as tarvos32 does. Usage: CompileCommandLine.h.

#include "compiler/interface/OstrelInterfaces.h"
#include "compiler/tools/CompileCommandLine.h"
#include "compiler/tools/ConsoleSink.h"
#include "platform/com/BStr.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ErrorInfo.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/text/Text.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <unistd.h>

namespace {

namespace com = platform::com;
using ostrel::tool::CompileCommand;
using ostrel::tool::ConsoleSink;

constexpr int kNotCompiled = 3;
constexpr int kBadArguments = 2;
// Also the longest time a Ctrl-C waits before the loop in compile notices it.
constexpr int kResultSliceMs = 100;

// A signal handler may only do very little, so it just sets this flag; the loop in compile does
// the actual stopping.
volatile std::sig_atomic_t gInterrupted = 0;

void onInterrupt(int) { gInterrupted = 1; }

void catchInterrupt() {
  struct sigaction action {};
  action.sa_handler = &onInterrupt;
  action.sa_flags = SA_RESETHAND;  // a second Ctrl-C ends the program at once
  sigaction(SIGINT, &action, nullptr);
}

// Reports a failed call with the pending error description, if there is one, as in
// "ostrel-compile: stop: <description>". The returned exit code matters only where the caller
// gives up; for the language and the stop it is dropped and the compile goes on.
int failed(const char* what) {
  const auto info = com::takeErrorInfo();
  const std::string text = info ? platform::text::cp1252ToUtf8(com::toAnsi(info->description)) : "";
  std::fprintf(stderr, "ostrel-compile: %s%s%s\n", what, text.empty() ? "" : ": ", text.c_str());
  return kNotCompiled;
}

// The console has no event loop to run while StopCompile waits (the sink
// writes straight to the terminal), so the module waits on its own; after
// each slice the question goes to the terminal.
ostrel::CompilerHost consoleHost() {
  ostrel::CompilerHost host;
  host.askYesNo = [](const std::string& text, const std::string& caption) {
    // Without a terminal nobody can answer, and a read would take piped input for the answer.
    if (!isatty(STDIN_FILENO)) return false;  // the default answer, No
    std::fprintf(stderr, "%s: %s [y/N] ", platform::text::cp1252ToUtf8(caption).c_str(),
                 platform::text::cp1252ToUtf8(text).c_str());
    std::string answer;
    std::getline(std::cin, answer);
    // "j" is accepted for the German "ja". An empty line or end of input leaves the answer at No.
    return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y' || answer[0] == 'j' || answer[0] == 'J');
  };
  return host;
}

// Runs one compile from start to end: create the object, connect the sink, pass the settings,
// start, then poll until the sink has a result. The sink must be connected before NcCompile, or
// early text and even the result could be missed.
int compile(const CompileCommand& c) {
  com::registerServer(ostrel::kServerModule);
  com::ComPtr<ostrel::ICompInf> compInf;
  if (com::failed(com::createInstance(ostrel::kClsidCompInf, nullptr, ostrel::kIidCompInf, compInf.out()))) {
    std::fprintf(stderr, "ostrel-compile: the compiler module cannot be loaded from %s\n",
                 platform::programFolder().c_str());
    return kNotCompiled;
  }
  if (com::failed(compInf->put_Language(c.language))) failed("language");
  if (auto host = com::queryInterface<ostrel::ICompInfHost>(compInf.get(), ostrel::kIidCompInfHost))
    host->SetHost(consoleHost());
  const auto sink = com::ComPtr<ConsoleSink>::adopt(new ConsoleSink(isatty(STDERR_FILENO)));
  auto container =
      com::queryInterface<com::IConnectionPointContainer>(compInf.get(), com::kIidConnectionPointContainer);
  // The cookies are kept because Unadvise needs them at the end.
  std::vector<std::pair<com::ConnectionPoint*, std::uint32_t>> connections;
  // The sink is offered to both event interfaces; one that the module does not have is passed
  // over.
  for (const ostrel::Guid& iid : {ostrel::kIidCompInfEvents, ostrel::kIidCompInfEvents2}) {
    com::ConnectionPoint* point = nullptr;
    std::uint32_t cookie = 0;
    if (container && container->FindConnectionPoint(iid, &point) == com::hr::kOk &&
        point->Advise(sink.get(), &cookie) == com::hr::kOk)
      connections.emplace_back(point, cookie);
  }
  // Paths arrive from the shell as UTF-8, while the module works with Windows-1252 text.
  if (!c.appPath.empty()) compInf->put_AppPath(com::fromAnsi(platform::text::utf8ToCp1252(c.appPath)));
  compInf->put_Options(com::fromAnsi(c.options));
  for (const std::string& m : c.modules) compInf->AddModule(com::fromAnsi(platform::text::utf8ToCp1252(m)));
  if (com::failed(compInf->NcCompile())) return failed("the compile did not start");
  // Installed only once the compile has started; until then Ctrl-C simply ends the program.
  catchInterrupt();
  std::optional<int> result;
  bool stopAsked = false;
  while (!(result = sink->waitForResult(kResultSliceMs))) {
    // The stop is requested once. After that the loop keeps waiting, since a stopped compile also
    // has to deliver its result before the loop can end.
    if (!gInterrupted || stopAsked) continue;
    stopAsked = true;
    if (com::failed(compInf->StopCompile())) failed("stop");
  }
  compInf->StopCompile();  // waits for the compile thread to end
  // Done after the compile thread has ended, so no event is under way while the sink is
  // disconnected.
  for (const auto& [point, cookie] : connections) point->Unadvise(cookie);
  return *result;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto command = ostrel::tool::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!command) {
    // An empty error is a request for help, not a mistake: usage to stdout and exit code 0 instead
    // of stderr and 2.
    if (!error.empty()) std::fprintf(stderr, "ostrel-compile: %s\n", error.c_str());
    std::fputs(ostrel::tool::usageText().c_str(), error.empty() ? stdout : stderr);
    return error.empty() ? 0 : kBadArguments;
  }
  return compile(*command);
}
