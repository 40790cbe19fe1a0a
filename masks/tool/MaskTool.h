#pragma once
// The commands of masktool:
//   compile <folder> <definition file> <window file> [picture file]
//   dump <window file>
//   rpgen <controller folder>
// Results go to standard output, messages and errors to standard error.

#include <ostream>
#include <string>
#include <vector>

namespace masks::tool {

// The exit code: 0 success, 1 the command failed, 2 bad usage.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace masks::tool
