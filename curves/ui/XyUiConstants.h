#pragma once
// Numbers of the recording window's widgets, with their units.

#include <cstdint>

namespace curves::ui {

// Controls of the recording dialogs.
namespace XyCtl {
inline constexpr std::uint32_t kDivider = 11010;
inline constexpr std::uint32_t kUnit = 11011;
inline constexpr std::uint32_t kLevelLabel = 11012;
inline constexpr std::uint32_t kLevel = 11013;
inline constexpr std::uint32_t kPostTrigger = 11016;
inline constexpr std::uint32_t kMode = 11017;
inline constexpr std::uint32_t kChannelName = 11018;
inline constexpr std::uint32_t kStatusText = 11006;
}  // namespace XyCtl

// The text view: lines this far apart, from this left edge.
inline constexpr int kXyLineStepPx = 20;
inline constexpr int kXyLeftPx = 10;
inline constexpr int kXyFrameWidthPx = 621;
inline constexpr int kXyFrameHeightPx = 327;
// The widest level field the trigger dialog shows.
inline constexpr int kXyMaxLevelWidth = 20;
inline constexpr int kXyMaxLevelDecimals = 10;

}  // namespace curves::ui
