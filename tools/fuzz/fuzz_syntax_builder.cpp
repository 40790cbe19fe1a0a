// Builds a syntax table from arbitrary definition text; whatever it
// accepts must load back.

#include <cstddef>
#include <cstdint>
#include <string>

#include "compiler/core/CSyntaxTable.h"
#include "compiler/core/CSyntaxTableBuilder.h"
#include "compiler/core/Exceptions.h"
#include "compiler/core/Messages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const compiler::Messages messages;
  compiler::CSyntaxTableBuilder builder(messages);
  std::string image;
  try {
    image = builder.BuildImage(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const compiler::CAtlException&) {
    return 0;
  }
  compiler::CSyntaxTable table(messages);
  table.LoadImage(image);  // a table the builder wrote and cannot read back aborts here
  return 0;
}
