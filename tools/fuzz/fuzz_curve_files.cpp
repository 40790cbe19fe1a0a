// Curve files of a controller folder: the definition "ku.def", the curve
// file "kurven.kuv" and the old binary curve file "kurven._fh" (the input is
// the three files with the separator line between them). The curve window
// reads the definition and loads both curve files; tarvini reads the curve
// file with its own reader.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "curves/core/CKUDoc.h"
#include "platform/profile/Profile.h"
#include "tarvini/core/KurvenDatei.h"
#include "tools/fuzz/FuzzInput.h"
#include "tools/fuzz/FuzzMessageSink.h"
#include "tools/fuzz/FuzzTempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = [] {
    const auto dir = fuzz::scratch().path() / "curves";
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
  }();
  fuzz::installQuietSink();
  const std::vector<std::string> files = fuzz::splitFiles(data, size, 3);
  const char* names[] = {"ku.def", "kurven.kuv", "kurven._fh"};
  for (std::size_t i = 0; i < files.size(); ++i)
    fuzz::writeBytes(folder + names[i], reinterpret_cast<const std::uint8_t*>(files[i].data()),
                     files[i].size());
  platform::profile::clearCache();

  std::vector<KurvenDaten> sent;
  tarvini::ReadCurveFile(folder + "kurven.kuv", sent);

  curves::CKUDoc window(folder);
  std::string extra;
  window.LoadCurveFile(folder + "kurven.kuv", extra);
  window.ReadOldCurveFile(folder + "kurven._fh");
  curves::CKUDoc converted = curves::CKUDoc::ForConversion();
  converted.ReadOldCurveFile(folder + "kurven._fh");
  for (int i = 0; i < converted.MaxKurvenAnzahl(); ++i) converted.GetPointCountOf(i);
  return 0;
}
