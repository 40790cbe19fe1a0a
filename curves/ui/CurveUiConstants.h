#pragma once
// Numbers of the curve window's widgets, with their units.

#include <cstdint>

namespace curves::ui {

// A press this close to a point picks it for dragging.
inline constexpr double kPickRadiusPx = 8.0;
inline constexpr int kPointMarkPx = 3;
// A new frame's size before its stored placement applies.
inline constexpr int kFrameWidthPx = 600;
inline constexpr int kFrameHeightPx = 380;
// The point editor opens this far above the screen's middle.
inline constexpr int kPointEditorLiftPx = 16;
inline constexpr std::uint32_t kCurveMenuId = 13000;
inline constexpr int kCurveSeries = 0;
// The curve window's help key in the type's help table, and its two
// comparison dialogs, whose F1 opens that help at their own topics.
inline constexpr const char* kKuHelpKey = "ku";
inline constexpr std::uint32_t kMatchDialog = 13007;
inline constexpr std::uint32_t kReportDialog = 13008;

// Commands of the curve window.
namespace KuCmd {
inline constexpr std::uint32_t kChoose = 44000;
inline constexpr std::uint32_t kSave = 44002;
inline constexpr std::uint32_t kClose = 44003;
inline constexpr std::uint32_t kOpenFile = 44006;
inline constexpr std::uint32_t kShift = 44008;
inline constexpr std::uint32_t kSend = 44009;
inline constexpr std::uint32_t kClear = 44010;
inline constexpr std::uint32_t kEditPoints = 44011;
inline constexpr std::uint32_t kDefine = 44012;
inline constexpr std::uint32_t kIntroHelp = 44014;
inline constexpr std::uint32_t kSendDirect = 44015;
inline constexpr std::uint32_t kReadDefinitions = 44016;
inline constexpr std::uint32_t kParameters = 44017;
inline constexpr std::uint32_t kClearMarks = 44018;
inline constexpr std::uint32_t kSaveAs = 44019;
inline constexpr std::uint32_t kHelp = 57666;
}  // namespace KuCmd

// Controls of the dialogs.
namespace KuCtl {
inline constexpr std::uint32_t kOk = 1;
inline constexpr std::uint32_t kPointNumber = 13102;
inline constexpr std::uint32_t kPointY = 13105;
inline constexpr std::uint32_t kPointX = 13106;
inline constexpr std::uint32_t kCurveCombo = 13107;
inline constexpr std::uint32_t kYMin = 13114;
inline constexpr std::uint32_t kYMax = 13115;
inline constexpr std::uint32_t kXMin = 13116;
inline constexpr std::uint32_t kXMax = 13117;
inline constexpr std::uint32_t kPointRange = 13119;
inline constexpr std::uint32_t kPointCount = 13121;
inline constexpr std::uint32_t kXType = 13129;
inline constexpr std::uint32_t kYType = 13131;
inline constexpr std::uint32_t kXEncoderLabel = 13132;
inline constexpr std::uint32_t kYScaleLabel = 13133;
inline constexpr std::uint32_t kYScale = 13134;
inline constexpr std::uint32_t kShift = 13138;
inline constexpr std::uint32_t kInsert = 13139;
inline constexpr std::uint32_t kDelete = 13140;
inline constexpr std::uint32_t kApply = 13141;
inline constexpr std::uint32_t kReport = 13142;
inline constexpr std::uint32_t kReportList = 13143;
inline constexpr std::uint32_t kYEncoder = 13146;
inline constexpr std::uint32_t kXEncoder = 13147;
inline constexpr std::uint32_t kEeprom = 13148;
}  // namespace KuCtl

}  // namespace curves::ui
