// The description file beside a recording: a valid .GRF with the input as
// its ".TXT".

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "tools/fuzz/FuzzTempDir.h"
#include "viewer/core/Grafikfilter.h"
#include "viewer/core/Kurven.h"
#include "viewer/core/RecordingErrors.h"

// Loads the same recording on every run while only the text file beside it changes. A
// RecordingError counts as a normal outcome; any other exception escapes and ends the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Copied once per process, since later runs replace only the text file, which shares the stem
  // "input".
  static const std::string recording = [] {
    const std::string to = fuzz::scratch().file("input.grf");
    std::filesystem::copy_file(SUITE_SOURCE_DIR "/viewer/core/tests/data/writer_layout.grf", to,
                               std::filesystem::copy_options::overwrite_existing);
    return to;
  }();
  fuzz::writeBytes(fuzz::scratch().file("input.TXT"), data, size);
  viewer::TKurven kurven;
  try {
    viewer::LoadRecording(kurven, recording);
  } catch (const viewer::RecordingError&) {}
  return 0;
}
