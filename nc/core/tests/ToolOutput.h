#pragma once
// Runs one of the independent checking tools (unzip, zipinfo, python3) on
// files of a test's own temporary folder and returns what it printed.

#include <cstdio>
#include <string>

namespace nc::testing {

struct ToolRun {
  std::string output;
  int status = -1;
};

inline ToolRun runTool(const std::string& command) {
  ToolRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buf[512];
  while (std::fgets(buf, sizeof buf, pipe)) run.output += buf;
  run.status = ::pclose(pipe);
  return run;
}

}  // namespace nc::testing
