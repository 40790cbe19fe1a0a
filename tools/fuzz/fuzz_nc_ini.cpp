// "nc.ini" of a controller folder: the editor's colours, keywords and
// switches, the NC windows' placements and the editors to open again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "nc/core/NcSettingsFile.h"
#include "platform/profile/Profile.h"
#include "tools/fuzz/FuzzTempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::scratch().file("nc.ini");
  fuzz::writeBytes(path, data, size);
  platform::profile::clearCache();
  nc::NcSettingsFile settings(path);
  settings.LoadEditorSettings();
  for (int window = 0; window < 4; ++window) {
    project::model::WindowPlacement placement;
    int extra = 0;
    settings.ReadWindowPlacement(window, "Presse/1k4.ncp", placement, extra);
  }
  int opened = 0;
  settings.ReopenEditors([](int slot) { return slot >= 0 && slot < 4; },
                         [&opened](const nc::OpenEditorEntry&) { ++opened; });
  return 0;
}
