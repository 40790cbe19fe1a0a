// Window layout files ("dg_fenster.ini" and the like) read with their count
// key, and the same bytes as a stored window placement.

#include <cstddef>
#include <cstdint>
#include <string>

#include "project/model/FensterLayout.h"
#include "project/model/WindowPlacement.h"
#include "tools/fuzz/FuzzTempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::scratch().file("w.ini");
  fuzz::writeBytes(path, data, size);
  project::model::CFensterLayout layout;
  project::model::ReadLayout(layout, path, "AnzF", "Fenster");
  for (const auto& e : layout.Entries()) layout.GetGroesse(e.id);

  project::model::WindowPlacement placement;
  int value = 0;
  project::model::ParsePlacement(std::string(reinterpret_cast<const char*>(data), size), placement, value);
  return 0;
}
