/*
 * Sets up the private surroundings in which the day's steps run and takes them down again. The
 * constructor copies the program folder, makes the user's folders and changes the environment, and
 * then directs the platform layer to the copies; the destructor ends the link and the simulators
 * before it clears those platform settings. Step timing is kept apart from the object, in one
 * start time shared by StepStarts and Say.
 */
#include "scenario/DayContext.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "link/core/LibraryTextFile.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/progdir/UserIni.h"
#include "platform/testing/FileBytes.h"
#include "scenario/DayConstants.h"

namespace scenario {

// x_prog is built from x_root, so x_root must stay declared before it in the class.
DayContext::DayContext() : x_prog(x_root / "prog") {
  suite::testing::copyTree(SUITE_PROG_DIR, x_prog);
  std::filesystem::create_directories(x_root / "work");
  std::filesystem::create_directories(x_root / "config");
  // XDG requires a runtime folder that only its user can enter, hence the mode 0700 set next.
  std::filesystem::create_directories(x_root / "runtime");
  ::chmod((x_root / "runtime").c_str(), 0700);
  // The desktop's viewer, that programs offer their reports to, is not there.
  x_root.put("bin/xdg-open", "#!/bin/sh\nexit 0\n");
  ::chmod((x_root / "bin/xdg-open").c_str(), 0700);
  // The private bin folder goes in front, so its xdg-open is found before an installed one.
  const char* path = std::getenv("PATH");
  ::setenv("PATH", (x_root / "bin:" + std::string(path ? path : "/usr/bin:/bin")).c_str(), 1);
  // Every program the day starts inherits the private user.
  ::setenv("HOME", x_root.path().c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (x_root / "config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (x_root / "data").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (x_root / "runtime").c_str(), 1);
  platform::setProgramFolder(x_prog);
  platform::setUserConfigFolder(x_root / "config");
}

DayContext::~DayContext() {
  // The link goes first, while the simulator at its other end is still running.
  link.reset();
  serialSim.Stop();
  canSim.Stop();
  platform::setProgramFolder("");
  platform::setUserConfigFolder("");
}

std::string DayContext::UserIni(const std::string& name) const { return platform::userIniPath(name); }

std::string DayContext::LibraryWords(std::uint32_t code, std::uint32_t value) const {
  const ctrllink::LibraryTextFile texts(Prog(std::string(kLanguage) + "selvar.txt"));
  return texts.ErrorText(code, value).value_or("");
}

namespace {
// Initialised at program start, so a line printed before the first StepStarts still gets a valid
// time.
std::chrono::steady_clock::time_point g_stepStart = std::chrono::steady_clock::now();
}

void DayContext::StepStarts() { g_stepStart = std::chrono::steady_clock::now(); }

void DayContext::Say(const std::string& line) {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - g_stepStart);
  std::printf("  %6lld ms  %s\n", static_cast<long long>(ms.count()), line.c_str());
  // Shows the line at once, even when the output is a pipe and would otherwise be held in a
  // buffer.
  std::fflush(stdout);
}

}  // namespace scenario
