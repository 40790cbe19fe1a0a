// kurvanactl: drives the recording viewer from scripts through its
// automation object on the user's session bus (the bus starts the viewer
// when none runs). One command from the arguments, or with "-" one command
// per line from standard input, all as one client, so that a recording
// built over several commands stays with its viewer. In stdin commands "@w"
// stands for the last window handle and "@c" for the last channel handle.
//
//   load FILE                         open FILE and show the viewer; prints the window handle
//   new INTERVAL TRIGGER [DESCRIPTION [RESERVE_TITLE [TIME_FORMAT [OPTIONS]]]]
//   add WINDOW NAME UNIT AXIS ADDRESS [RESERVE_VALUE [FORMAT]]
//   values WINDOW CHANNEL FACTOR START_MS VALUE...
//   save WINDOW FILE | close WINDOW | command TEXT
//
// Exit status: 0 done, 1 the viewer answered 0 or false, 2 wrong use or no viewer.

#include <cstdio>

#include "platform/dynlib/Library.h"
#include "viewer/tools/KurvanactlLibrary.h"

int main(int argc, char* argv[]) {
  using viewer::tools::kKurvanactlUsageExit;
  if (argc < 2) {
    std::fputs(viewer::tools::kKurvanactlUsage, stderr);
    return kKurvanactlUsageExit;
  }
  platform::dynlib::Library library;
  const platform::dynlib::Error error = library.open(viewer::tools::kKurvanactlLibrary);
  const auto run = library.function<viewer::tools::RunCommandsFn>(viewer::tools::kRunCommandsExport);
  if (error != platform::dynlib::Error::None || !run) {
    std::fprintf(stderr, "kurvanactl: %s: %s %s\n", library.path().c_str(), platform::dynlib::describe(error),
                 library.loaderMessage().c_str());
    return kKurvanactlUsageExit;
  }
  return run(argc, argv);
}
