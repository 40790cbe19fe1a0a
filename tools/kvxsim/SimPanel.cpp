#include "tools/kvxsim/SimPanel.h"

#include "tools/kvxsim/SimFraming.h"

namespace tools::kvxsim {

namespace {
constexpr std::size_t kColumns = 16;
constexpr unsigned char kMarkers[] = {0x80, 0x90, 0xA0, 0xB0};
constexpr std::size_t kShownKeys = 11;  // behind "Key:" on the third line
constexpr unsigned char kClear = 0x08;
constexpr unsigned char kEnter = 0x0C;

std::string padded(std::string text) {
  text.resize(kColumns, ' ');
  return text;
}

// A key as the display shows it: printable as it is, the others by a sign.
char shownKey(char c) {
  if (c == static_cast<char>(kClear)) return '<';
  if (c == static_cast<char>(kEnter)) return '#';
  return static_cast<unsigned char>(c) < 0x20 ? '?' : c;
}
}  // namespace

// The bytes the panel's keys send: CLR, CR and the characters 14 to 26 and
// 28 to 125 but the blank.
bool SimPanel::isKey(unsigned char c) {
  if (c == kClear || c == kEnter) return true;
  return c != ' ' && ((c >= 14 && c <= 26) || (c >= 28 && c <= 125));
}

void SimPanel::enter(std::vector<std::string>& out) {
  active_ = true;
  out.push_back(frame());
}

bool SimPanel::receive(char c, std::vector<std::string>& out) {
  if (c == kEnq) {
    active_ = false;
    return false;
  }
  if (!isKey(static_cast<unsigned char>(c))) return true;
  keys_ += c;
  out.push_back(frame());
  return true;
}

std::string SimPanel::frame() const {
  std::string shown;
  const std::size_t from = keys_.size() > kShownKeys ? keys_.size() - kShownKeys : 0;
  for (char c : keys_.substr(from)) shown += shownKey(c);
  const std::string lines[] = {padded(title_), padded("Panel output"), padded("Key:" + shown),
                               padded("Keys taken " + std::to_string(keys_.size()))};
  std::string text;
  for (std::size_t i = 0; i < 4; ++i) text += static_cast<char>(kMarkers[i]) + lines[i];
  return text;
}

}  // namespace tools::kvxsim
