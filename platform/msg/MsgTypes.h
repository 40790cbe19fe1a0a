#pragma once
// Handles and message words of the message layer. WParam and LParam have the
// native pointer width, so a pointer or a handle travels in either.

#include <cstdint>
#include <functional>

namespace platform::msg {

// A message target. 0 is no target; handles are never reused in a process.
enum class Hwnd : std::uintptr_t { Null = 0 };

using UINT = std::uint32_t;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;
using TimerId = std::uintptr_t;

// Runs on the target's thread for every message delivered to it.
using MessageHandler = std::function<LResult(UINT message, WParam wParam, LParam lParam)>;

// Message numbers with the values the stored protocols and peers expect.
inline constexpr UINT WM_TIMER = 0x0113;  // wParam: timer id, lParam: 0
inline constexpr UINT WM_USER = 0x0400;   // first private message number

// SetTimer clamps its interval into this range, as the Windows call does.
inline constexpr std::uint32_t kTimerMinimumMs = 10;
inline constexpr std::uint32_t kTimerMaximumMs = 0x7FFFFFFF;

}  // namespace platform::msg
