#pragma once
// Numbers of the plot widget, with their units.

#include <cstddef>

namespace platform::plot {

// Pixel positions are clamped to this magnitude, so that far-off values
// never overflow the painter's integer coordinates.
inline constexpr double kPixelClampPx = 20000.0;
// A rubber band narrower or lower than this restores the unzoomed axes.
inline constexpr int kZoomMinDragPx = 5;
// Default margins around the plot area.
inline constexpr int kDefaultMarginLeftPx = 64;
inline constexpr int kDefaultMarginRightPx = 20;
inline constexpr int kDefaultMarginTopPx = 10;
inline constexpr int kDefaultMarginBottomPx = 40;
inline constexpr int kTickLengthPx = 4;
inline constexpr int kLabelGapPx = 3;
// Automatic steps aim at about this distance between ticks.
inline constexpr int kTickSpacingXPx = 90;
inline constexpr int kTickSpacingYPx = 40;
inline constexpr int kMaxTicksPerAxis = 100;
// Values per min/max summary block of a series.
inline constexpr std::size_t kDecimationBlockPoints = 64;
// Fewer visible points than this many per pixel column are drawn one by one.
inline constexpr double kDecimateAbovePointsPerColumn = 2.0;
inline constexpr int kMarkCaptionGapPx = 3;
inline constexpr int kLabelFontPt = 8;
inline constexpr int kTitleFontPt = 9;
inline constexpr const char* kInconsistentRangeCaption = "MAX/MIN VALUES INCONSISTENT";

}  // namespace platform::plot
