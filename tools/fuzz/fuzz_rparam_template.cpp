// The R-parameter window template "rpwin_muster.ini": read as the top
// window's and as the axis windows' template, and the windows built from
// it for the sample controller's R-parameter definitions.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "masks/core/CRParamFensterGenerator.h"
#include "platform/profile/Profile.h"
#include "records/CParamDefTabelle.h"
#include "tools/fuzz/FuzzMessageSink.h"
#include "tools/fuzz/FuzzTempDir.h"

namespace {

// Feeds one template file to two generators, first for the summary window, then for the axis
// windows. The definitions those axis windows need come from this table, loaded and indexed on
// first use and then shared read-only by later runs. The template is rewritten for each input, and
// windows are built only when its read returned 0.
const CParamDefTabelle& sampleTable() {
  static const CParamDefTabelle table = [] {
    CParamDefTabelle t;
    t.Load(SUITE_SOURCE_DIR "/progdata/Beispiele/Demo/Presse/1k4.fhr");
    t.BuildGroupIndex();
    return t;
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = [] {
    const auto dir = fuzz::scratch().path() / "rpwin";
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
  }();
  fuzz::installQuietSink();
  fuzz::writeBytes(folder + masks::kRParamTemplateFile, data, size);
  // Must follow the write and precede both generators: the template keeps its path between runs,
  // so cached content could belong to the previous input.
  platform::profile::clearCache();

  masks::RParamGeneratorInput input;
  input.folder = folder;
  // Mixes two entries flagged true with one flagged false and unnamed, so both kinds reach the
  // generators.
  input.axes = {{true, "xk4.ncp", "Allgemein"}, {true, "1k4.ncp", "Achse 1"}, {false, "2k4.ncp", ""}};
  input.clientWidth = 1280;
  input.clientHeight = 1024;
  {
    masks::CRParamFensterGenerator top(input);
    if (top.ReadTemplate(masks::kRParamTemplateFile, "Uebergeordnet") == 0)
      top.BuildSummaryWindow("f1_standard.bin", 2);
  }
  masks::CRParamFensterGenerator axes(input);
  if (axes.ReadFullTemplate(masks::kRParamTemplateFile, "Uebersicht", "Gruppe") != 0) return 0;
  for (int entry = 0; entry < axes.GetEntryCount(); ++entry) axes.BuildAxisWindows(entry, sampleTable());
  return 0;
}
