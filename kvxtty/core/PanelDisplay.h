#pragma once
// The operator panel's display as the controller sends it in panel mode:
// four lines of 16 characters, each followed by CR LF (72 bytes). Bytes below
// 0x80 are skipped until a position marker arrives; 0x80, 0x90, 0xA0 and
// 0xB0 move to the start of lines 1 to 4; 0x05 is ignored; any other byte is
// written at the position, which then advances (bytes past the end are
// dropped).

#include <cstddef>
#include <string>
#include <string_view>

namespace kvxtty {

inline constexpr std::size_t kPanelLines = 4;
inline constexpr std::size_t kPanelColumns = 16;
inline constexpr std::size_t kPanelLineBytes = kPanelColumns + 2;
inline constexpr std::size_t kPanelBytes = kPanelLines * kPanelLineBytes;
inline constexpr std::size_t kPanelChunkMaxBytes = 291;  // taken from one receive message

class PanelDisplay {
 public:
  PanelDisplay();
  // Decodes received bytes into the display.
  void Receive(std::string_view bytes);
  // The 72 bytes: four lines, each ending in CR LF.
  const std::string& Text() const { return text_; }
  std::string Line(std::size_t line) const { return text_.substr(line * kPanelLineBytes, kPanelColumns); }

 private:
  std::string text_;
  std::size_t position_ = 0;
  bool positioned_ = false;
};

// The byte a panel key sends (0 for none): Enter, the arrows, and the
// characters 14 to 26 and 28 to 125 but the blank.
namespace PanelKey {
inline constexpr char kEnter = 0x0C;
inline constexpr char kUp = 0x66;
inline constexpr char kDown = 0x67;
inline constexpr char kLeft = 0x68;
inline constexpr char kRight = 0x69;
inline constexpr char kClear = 0x08;
}  // namespace PanelKey
bool IsPanelCharacter(unsigned char c);

}  // namespace kvxtty
