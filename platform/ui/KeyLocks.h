#pragma once
// The states of the lock keys (Caps Lock, Num Lock, Scroll Lock) for the
// status-bar panes that show them, as the display server keeps them: they
// are right also for keys pressed while another program had the focus.

#include <optional>

namespace platform::ui {

struct KeyLocks {
  bool caps = false;
  bool num = false;
  bool scroll = false;
};

// What a status-bar pane of a lock key shows while the key is locked (blank
// otherwise), in every program.
inline constexpr const char* kCapsLockPaneText = "CAP";
inline constexpr const char* kNumLockPaneText = "NUM";
inline constexpr const char* kScrollLockPaneText = "SCRL";

// nullopt where the platform cannot tell (no X11 display, such as the
// offscreen platform of the tests).
std::optional<KeyLocks> readKeyLocks();

}  // namespace platform::ui
