/*
 * Writes received bytes into a text of fixed size, in place, so that its length stays 72. Position
 * and the "marker seen" flag outlast a call, so a line may be split over several chunks.
 */
#include "kvxtty/core/PanelDisplay.h"

namespace kvxtty {

namespace {
constexpr unsigned char kLineMarkers[kPanelLines] = {0x80, 0x90, 0xA0, 0xB0};
constexpr unsigned char kIgnored = 0x05;
constexpr unsigned char kFirstMarker = 0x80;

std::string blankDisplay() {
  std::string text;
  for (std::size_t i = 0; i < kPanelLines; ++i) text += std::string(kPanelColumns, ' ') + "\r\n";
  return text;
}
}  // namespace

PanelDisplay::PanelDisplay() : text_(blankDisplay()) {}

void PanelDisplay::Receive(std::string_view bytes) {
  for (unsigned char c : bytes.substr(0, kPanelChunkMaxBytes)) {
    if (!positioned_ && c < kFirstMarker) continue;
    if (c == kIgnored) continue;
    bool marker = false;
    for (std::size_t line = 0; line < kPanelLines; ++line) {
      if (c != kLineMarkers[line]) continue;
      // Characters beyond column 16 run over the line end, so a marker restores the one before its
      // line: for 0xA0, bytes 34 and 35.
      if (line > 0) text_.replace(line * kPanelLineBytes - 2, 2, "\r\n");
      position_ = line * kPanelLineBytes;
      positioned_ = true;
      marker = true;
    }
    if (marker) continue;
    if (position_ < kPanelBytes) text_[position_++] = static_cast<char>(c);
  }
}

bool IsPanelCharacter(unsigned char c) { return c != ' ' && ((c >= 14 && c <= 26) || (c >= 28 && c <= 125)); }

}  // namespace kvxtty
