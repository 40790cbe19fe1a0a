// Text recording files (.GRA) through the filter chosen by extension.

#include <cstddef>
#include <cstdint>

#include "tools/fuzz/FuzzTempDir.h"
#include "viewer/core/Grafikfilter.h"
#include "viewer/core/Kurven.h"
#include "viewer/core/RecordingErrors.h"

// Writes the input under a fixed ".gra" name, which selects the filter, and loads it into a fresh
// curve set; a RecordingError is an accepted rejection.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::scratch().file("input.gra");
  fuzz::writeBytes(path, data, size);
  viewer::TKurven kurven;
  try {
    viewer::LoadRecording(kurven, path);
  } catch (const viewer::RecordingError&) {}
  return 0;
}
