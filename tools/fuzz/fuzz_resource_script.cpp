// Resource scripts as the resource compiler reads them.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/res/tool/ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::res::ScriptParser parser;
  platform::res::ResourceScript script;
  parser.parse(std::string_view(reinterpret_cast<const char*>(data), size), script);
  return 0;
}
