// The window definition compiler: a definition file "fwind.ini" and the
// control files "ctl1.ini" and "ctl2.ini" it may name (the input is the
// three files with the separator line between them), compiled against the
// sample controller's definition tables, then its cross reference built.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "masks/core/CFensterliste.h"
#include "masks/core/CTextTabelle.h"
#include "platform/profile/Profile.h"
#include "records/CParamDefTabelle.h"
#include "tools/fuzz/FuzzInput.h"
#include "tools/fuzz/FuzzMessageSink.h"
#include "tools/fuzz/FuzzTempDir.h"

namespace {

constexpr int kPanels = 3;

struct Sample {
  CParamDefTabelle tables[kPanels];
  masks::CTextTabelle texts;
  Sample() {
    const std::string folder = SUITE_SOURCE_DIR "/progdata/Beispiele/Demo/Presse/";
    const char* names[kPanels] = {"xk4.md", "1k4.md", "2k4.md"};
    for (int p = 0; p < kPanels; ++p) tables[p].Load(folder + names[p]);
    texts.Load(folder + "d_fmdtxt.txm");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Sample sample;
  static const std::string folder = [] {
    const auto dir = fuzz::scratch().path() / "compile";
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
  }();
  fuzz::installQuietSink();
  const std::vector<std::string> files = fuzz::splitFiles(data, size, 3);
  const char* names[] = {"fwind.ini", "ctl1.ini", "ctl2.ini"};
  for (std::size_t i = 0; i < files.size(); ++i)
    fuzz::writeBytes(folder + names[i], reinterpret_cast<const std::uint8_t*>(files[i].data()),
                     files[i].size());
  platform::profile::clearCache();

  masks::CFensterliste list(kPanels, folder, sample.tables, &sample.texts);
  if (list.CompileDefinitions(folder, "fwind.ini") != 0) return 0;
  for (int p = 0; p < kPanels; ++p) masks::CFensterliste::CrossReferenceText(list, p);
  std::vector<const masks::CImageBuf*> pictures;
  list.WindowFileBytes(&pictures);
  return 0;
}
