#pragma once
// kurvanactl's commands live in a library of the program folder
// (KurvanactlCommands.cpp) that the program opens when it has a command to
// run: the toolkit's core and the bus libraries load with it, so the
// program tells wrong use at once.

namespace viewer::tools {

inline constexpr const char* kKurvanactlLibrary = "kurvanactl_commands";
inline constexpr const char* kRunCommandsExport = "runCommands";
// The program's arguments as main got them; returns the exit status.
using RunCommandsFn = int (*)(int argc, char** argv);

inline constexpr int kKurvanactlUsageExit = 2;
inline constexpr const char* kKurvanactlUsage =
    "usage: kurvanactl load|new|add|values|save|close|command ... (or - for commands on stdin)\n";

}  // namespace viewer::tools
