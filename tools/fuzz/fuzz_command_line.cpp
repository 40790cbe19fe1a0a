// tarvos32's command line: the bytes split at NUL into arguments, every
// option looked up.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tarvos32/ui/CommandLine.h"

// Builds an argument list behind a fixed program name, then queries it once per option name. The
// bytes "a", NUL, "b" give the arguments "a" and "b"; empty input still gives one empty argument.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args{"tarvos32"};
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] != 0) {
      current += static_cast<char>(data[i]);
      continue;
    }
    args.push_back(std::move(current));
    // A moved-from string has an unspecified value, so it is emptied before collecting the next
    // argument.
    current.clear();
  }
  args.push_back(current);
  for (const char* name : {"p", "n", "s", "a", "c", "x", "y", "dx", "dy", "max", "window"}) {
    std::string value;
    int present = 0;
    tarvos32::ui::GetCommandLineOption(args, name, value, present);
  }
  return 0;
}
