// NC syntax definition files: read in both languages, then every keyword
// string looked up with texts taken from the file itself. A broken file must
// fail the read, never read outside its lines.

#include <cstddef>
#include <cstdint>
#include <string>

#include "nc/core/NcProgramCheck.h"
#include "nc/core/NcSyntaxDefinition.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const char* prefix : {"d_", "e_"}) {
    nc::NcSyntaxDefinition definition;
    if (definition.ReadBytes(bytes, prefix) != 1) continue;
    const nc::NcProgramCheck check(definition);
    for (const auto& text : {definition.nc_b, definition.nc_rb, definition.nc_sb, definition.nc_Kommentar}) {
      int number = 0;
      check.LookupKeyword(text, number);
      check.KeywordAt(text);
      check.StatementAt(text);
    }
  }
  return 0;
}
