// The controller folder's check script that tarvini's firmware check runs:
// read group by group, each group's error code scanned.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tarvini/core/CheckScript.h"
#include "tools/fuzz/FuzzTempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::scratch().file("Pruefen.script");
  fuzz::writeBytes(path, data, size);
  tarvini::CheckScript script;
  if (!script.Open(path)) return 0;
  tarvini::CheckGroup group;
  while (script.Read(group) == tarvini::CheckScript::Next::Group) group.ErrorValue();
  script.Close();
  return 0;
}
