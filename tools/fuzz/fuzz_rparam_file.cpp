// The compiler's reader of a module's R-parameter definitions ("<module>.fhr").

#include <cstddef>
#include <cstdint>
#include <string>

#include "compiler/core/Exceptions.h"
#include "compiler/core/RParamFile.h"
#include "tools/fuzz/FuzzDialect.h"
#include "tools/fuzz/FuzzTempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::scratch().file("modul.fhr");
  fuzz::writeBytes(path, data, size);
  try {
    compiler::readRParamFile(path, fuzz::dialectMessages());
  } catch (const compiler::CCompilerException&) {
    // The file's error, as the compile reports it.
  }
  return 0;
}
