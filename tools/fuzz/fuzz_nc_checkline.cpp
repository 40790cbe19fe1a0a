// The program check of one line. The input's first line is the program
// line, its second a statement pattern, the rest sub-patterns: patterns,
// entry numbers, number formats and terms all come from the fuzzer, as they
// come from a syntax definition file. The line is also checked against the
// sample definition.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nc/core/NcProgramCheck.h"
#include "nc/core/NcSyntaxDefinition.h"

namespace {

std::vector<std::string> splitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    lines.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

nc::NcSyntaxDefinition& sample() {
  static nc::NcSyntaxDefinition definition = [] {
    nc::NcSyntaxDefinition d;
    d.Read(std::string(SUITE_SOURCE_DIR) + "/nc/core/tests/data/sample.sdf", "d_");
    return d;
  }();
  return definition;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto lines = splitLines(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<std::string_view> program(lines.begin(), lines.end());
  nc::NcProgramCheck(sample()).Analyse(program, "fuzz.ncp");

  nc::NcSyntaxDefinition own;
  own.nc_Kommentar = ";";
  for (std::size_t i = 2; i < lines.size(); ++i) own.nc_SubString.push_back(lines[i]);
  if (lines.size() > 1) own.nc_syntax.push_back(lines[1]);
  nc::NcProgramCheck check(own);
  // The line's first character leads to pattern 0.
  own.nc_sb = "_000" + check.PrepareLine(lines[0]).substr(0, 1);
  own.crossReference().SetCollecting(true);
  check.CheckLine(lines[0], 1);
  return 0;
}
