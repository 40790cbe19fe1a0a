#pragma once
// The operator panel's output on the serial line. The telegram "b3" switches
// it on: the controller then sends its four display lines, each behind its
// position marker (0x80, 0x90, 0xA0, 0xB0) and 16 characters long, again and
// again, and takes every single byte from the host as a key of the panel.
// Keys are recorded and the last ones appear on the display; bytes that are
// no key are refused (neither recorded nor shown). A bare ENQ ends the
// output. Bytes in, chunks out, no I/O: the owner asks for the display at
// its own pace (at least every kPanelRepeatMs).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tools::kvxsim {

// The controller repeats its display well within the host's 1500 ms.
inline constexpr int kPanelRepeatMs = 500;

class SimPanel {
 public:
  static bool isPanelTelegram(std::string_view text) { return text == "b3"; }
  bool active() const { return active_; }
  // Switches the output on and sends the display at once.
  void enter(std::vector<std::string>& out);
  // One byte from the host; false when it was the ENQ that ends the output.
  bool receive(char c, std::vector<std::string>& out);
  // The display as it goes on the line: four markers with their lines.
  std::string frame() const;
  // Every key byte taken, in order.
  const std::string& keys() const { return keys_; }
  // The caption on the first line (the controller's name).
  void setTitle(std::string title) { title_ = std::move(title); }

  static bool isKey(unsigned char c);

 private:
  bool active_ = false;
  std::string keys_;
  std::string title_ = "KVX40";
};

}  // namespace tools::kvxsim
