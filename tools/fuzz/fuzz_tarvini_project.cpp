// tarvini's project reader: the project file (before the first separator
// line) with every controller selected in turn and everything the
// initialisation asks of it, the controller folder's "version.txt" (menu
// items, archive settings) and the project folder's "pj.ini" (placement);
// the input's second and third files. The sample's folder "Presse" is the
// controller folder that a project file may name.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/profile/Profile.h"
#include "tarvini/core/CInitArchiv.h"
#include "tarvini/core/CInitProjekt.h"
#include "tools/fuzz/FuzzInput.h"
#include "tools/fuzz/FuzzTempDir.h"

namespace {

void askEverything(tarvini::CInitProjekt& projekt) {
  projekt.GetAchsanzahl();
  std::string name;
  for (int axis = -1; axis <= 4; ++axis) {
    projekt.HasNcProgram(axis);
    projekt.GetMdFile(axis, name);
  }
  projekt.GetControllerDir();
  projekt.GetInterfaceTextPath("d_");
  projekt.GetLibraryPath("/nonexistent/prog/");
  projekt.ReadMenuItems();
  const tarvini::CInitArchiv archive(projekt);
  projekt.SetAdresse(126);
  projekt.SetComPort(128);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = [] {
    const auto dir = fuzz::scratch().path() / "tarvini";
    std::filesystem::create_directories(dir / "Presse");
    return dir.string() + "/";
  }();
  const std::vector<std::string> files = fuzz::splitFiles(data, size, 3);
  const char* names[] = {"Demo._pr", "Presse/version.txt", "pj.ini"};
  for (std::size_t i = 0; i < files.size(); ++i)
    fuzz::writeBytes(folder + names[i], reinterpret_cast<const std::uint8_t*>(files[i].data()),
                     files[i].size());
  platform::profile::clearCache();

  tarvini::CInitProjekt projekt;
  projekt.Open(folder + "Demo._pr", 0);
  project::model::WindowPlacement placement;
  int value = 0;
  projekt.ReadProjectWindowPlacement(placement, value);
  for (int n = -1; n <= projekt.GetControllerCount(); ++n) {
    if (projekt.SelectController(n) != 0) continue;
    askEverything(projekt);
  }
  return 0;
}
