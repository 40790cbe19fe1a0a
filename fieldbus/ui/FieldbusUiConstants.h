#pragma once
// Numbers of the fieldbus window's widgets: its commands and menu, its
// dialogs and their controls, with the units of its sizes.

#include <cstdint>

namespace fieldbus::ui {

inline constexpr std::uint32_t kBusMenuId = 19000;
// A new frame's size before its stored placement applies.
inline constexpr int kFrameWidthPx = 560;
inline constexpr int kFrameHeightPx = 400;
// The text's font and its first tab stop (2000 twips in the window, 1400 in
// the comparison; 1440 twips are an inch).
inline constexpr int kFontPixelHeight = 13;
inline constexpr int kViewTabStopTwips = 2000;
inline constexpr int kCompareTabStopTwips = 1400;
inline constexpr int kTwipsPerInch = 1440;

// Commands of the fieldbus window.
namespace BmCmd {
inline constexpr std::uint32_t kProfibus = 47001;
inline constexpr std::uint32_t kCanOpen = 47002;
inline constexpr std::uint32_t kInterbus = 47003;
inline constexpr std::uint32_t kOverview = 47004;
inline constexpr std::uint32_t kTransmit = 47005;
inline constexpr std::uint32_t kReceive = 47006;
inline constexpr std::uint32_t kSave = 47008;
inline constexpr std::uint32_t kHelp = 47016;
inline constexpr std::uint32_t kClose = 47021;
inline constexpr std::uint32_t kInterbusVariant1 = 47022;
}  // namespace BmCmd

// Dialogs and their controls.
namespace BmDlg {
inline constexpr std::uint32_t kOverview = 19005;
inline constexpr std::uint32_t kChoice = 19141;
inline constexpr std::uint32_t kComparison = 19145;
inline constexpr std::uint32_t kPicker = 19116;
inline constexpr std::uint32_t kCanRx = 19003;
inline constexpr std::uint32_t kCanTx = 19004;
inline constexpr std::uint32_t kProfiTx = 19119;
inline constexpr std::uint32_t kProfiRx = 19121;
inline constexpr std::uint32_t kInterRx = 19123;
inline constexpr std::uint32_t kInterTx = 19124;
}  // namespace BmDlg

namespace BmCtl {
// Table overview.
inline constexpr std::uint32_t kReceiveList = 19028;
inline constexpr std::uint32_t kTransmitList = 19029;
inline constexpr std::uint32_t kBusName = 19030;
inline constexpr std::uint32_t kText2 = 19031;
inline constexpr std::uint32_t kText3 = 19033;
inline constexpr std::uint32_t kText4 = 19036;
inline constexpr std::uint32_t kText5 = 19038;
inline constexpr std::uint32_t kText6 = 19040;
// Choice.
inline constexpr std::uint32_t kCompare = 19142;
inline constexpr std::uint32_t kSend = 19143;
inline constexpr std::uint32_t kTake = 19144;
inline constexpr std::uint32_t kChoiceHidden = 19146;
// Comparison.
inline constexpr std::uint32_t kControllerText = 19147;
inline constexpr std::uint32_t kCloseComparison = 19148;
inline constexpr std::uint32_t kDocumentText = 19149;
// Object picker.
inline constexpr std::uint32_t kObjectLabel = 19117;
inline constexpr std::uint32_t kObjects = 19118;
inline constexpr std::uint32_t kValueLabel = 19120;
inline constexpr std::uint32_t kValue = 19122;
inline constexpr std::uint32_t kAxisLabel = 19131;
inline constexpr std::uint32_t kAxis = 19132;
inline constexpr std::uint32_t kOptionLabel = 19135;
inline constexpr std::uint32_t kOptions = 19136;
inline constexpr std::uint32_t kFootLabel = 19137;
inline constexpr std::uint32_t kEntries = 19138;
inline constexpr std::uint32_t kRemove = 19140;
}  // namespace BmCtl

// Longest texts of the overview's edits, in characters.
inline constexpr int kBusNameEditChars = 100;
inline constexpr int kTextEditChars = 31;

}  // namespace fieldbus::ui
