// Binary window files with their picture file, as a mask family loads them
// (the input is the window file, the separator line and the picture file),
// the picture file's records also read as packed bitmaps, and the pictures
// as the files a BITMAP control names.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "masks/core/Archive.h"
#include "masks/core/CDib.h"
#include "masks/core/CFensterliste.h"
#include "masks/core/CImageBuf.h"
#include "masks/core/CTextTabelle.h"
#include "records/CParamDefTabelle.h"
#include "tools/fuzz/FuzzInput.h"
#include "tools/fuzz/FuzzMessageSink.h"
#include "tools/fuzz/FuzzTempDir.h"

namespace {

constexpr int kPanels = 3;

// The sample controller's definition tables and texts, which window titles
// and control texts resolve against.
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

void readAsDibs(const std::string& bytes) {
  masks::ArchiveReader in(bytes);
  for (int i = 0; i < 4 && !in.atEnd(); ++i) {
    masks::CDib dib;
    dib.SetPaletteOnLoad(i % 2 == 0);
    dib.Serialize(in);
    dib.GetColorCount();
    dib.CreatePalette();
    if (dib.GetStatus() != 0) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Sample sample;
  fuzz::installQuietSink();
  const std::vector<std::string> files = fuzz::splitFiles(data, size, 2);
  const std::string window = fuzz::scratch().file("fenster.bin");
  const std::string pictures = fuzz::scratch().file("d_bilder.bin");
  fuzz::writeBytes(window, reinterpret_cast<const std::uint8_t*>(files[0].data()), files[0].size());
  fuzz::writeBytes(pictures, reinterpret_cast<const std::uint8_t*>(files[1].data()), files[1].size());

  masks::CFensterliste list(kPanels, fuzz::scratch().path().string() + "/", sample.tables, &sample.texts);
  list.ReadBinaryFiles(window, pictures, "");
  for (const auto& w : list.windows())
    for (const masks::ControlEintrag& c : w->controls)
      if (c.picture) masks::GetImageType(c.picture->bytes().data(), c.picture->bytes().size());

  readAsDibs(files[1]);
  masks::CImageBuf picture;
  picture.ReadFile(pictures);
  return 0;
}
