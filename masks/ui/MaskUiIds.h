#pragma once
// Dialogs, controls, menus and commands of the mask windows (numbers of the
// language library).

#include <cstdint>

namespace masks::ui::ids {

inline constexpr std::uint32_t kParamInfoDialog = 1001;
inline constexpr std::uint32_t kProgressDialog = 1013;
inline constexpr std::uint32_t kCompareDialog = 1015;
inline constexpr std::uint32_t kConfigDialog = 1022;
inline constexpr std::uint32_t kCodeDialog = 1025;

inline constexpr std::uint32_t kInfoHeading = 1004;
// Label/value controls of the parameter information dialog, row by row.
inline constexpr std::uint32_t kInfoFields[] = {1007, 1020, 1008, 1009, 1010, 1012, 1014, 1016, 1018, 1019};
inline constexpr std::uint32_t kProgressText = 1011;
inline constexpr std::uint32_t kTakeController = 1006;
inline constexpr std::uint32_t kShowDifferences = 1017;
inline constexpr std::uint32_t kConfigList = 1023;
inline constexpr std::uint32_t kCodePrompt = 1005;
inline constexpr std::uint32_t kCodeMaster = 1002;
inline constexpr std::uint32_t kCodeEdit = 1026;

// The machine-data menu and its commands.
inline constexpr std::uint32_t kMdMenu = 1003;
inline constexpr std::uint32_t kCmdSave = 32700;
inline constexpr std::uint32_t kCmdShowMainWindow = 32706;
inline constexpr std::uint32_t kCmdAxisComparison = 32715;
inline constexpr std::uint32_t kCmdCloseAll = 32717;
inline constexpr std::uint32_t kCmdChangeConfiguration = 32719;
// The mask views' commands.
inline constexpr std::uint32_t kCmdWrite = 32701;
inline constexpr std::uint32_t kCmdRead = 32702;
inline constexpr std::uint32_t kCmdReset = 32716;
inline constexpr std::uint32_t kCmdIntroduction = 32718;
inline constexpr std::uint32_t kCmdReadIntoDocument = 32720;
inline constexpr std::uint32_t kCmdPrint = 57607;
inline constexpr std::uint32_t kCmdPrintPreview = 57609;
inline constexpr std::uint32_t kCmdCopy = 57634;
inline constexpr std::uint32_t kCmdHelpIndex = 57666;
// The R-parameter menu (the same commands).
inline constexpr std::uint32_t kRpMenu = 1027;

}  // namespace masks::ui::ids

namespace masks::ui::view {

// Messages the controls post to their view (wParam: the control's id).
inline constexpr std::uint32_t kFocusStep = 0x6C1;
inline constexpr std::uint32_t kBackwardOn = 0x6C2;
inline constexpr std::uint32_t kBackwardOff = 0x6C3;
// Button types (style & 0xF) and the raw style bits the masks test.
inline constexpr std::uint32_t kButtonTypeMask = 0xF;
inline constexpr std::uint32_t BS_CHECKBOX = 2;
inline constexpr std::uint32_t BS_AUTOCHECKBOX = 3;
inline constexpr std::uint32_t BS_RADIOBUTTON = 4;
inline constexpr std::uint32_t BS_3STATE = 5;
inline constexpr std::uint32_t BS_AUTO3STATE = 6;
inline constexpr std::uint32_t BS_GROUPBOX = 7;
inline constexpr std::uint32_t BS_AUTORADIOBUTTON = 9;
inline constexpr std::uint32_t kFocusRuleBit = 0x4;  // a button focused first only when its check holds
// Edit styles.
inline constexpr std::uint32_t ES_CENTER = 0x1;
inline constexpr std::uint32_t ES_RIGHT = 0x2;
inline constexpr std::uint32_t ES_MULTILINE = 0x4;
inline constexpr std::uint32_t ES_UPPERCASE = 0x8;
inline constexpr std::uint32_t ES_LOWERCASE = 0x10;
inline constexpr std::uint32_t ES_PASSWORD = 0x20;
inline constexpr std::uint32_t ES_READONLY = 0x800;
inline constexpr std::uint32_t ES_WANTRETURN = 0x1000;
inline constexpr std::uint32_t WS_EX_CLIENTEDGE = 0x200;
inline constexpr std::uint32_t WS_EX_STATICEDGE = 0x20000;
// Static styles.
inline constexpr std::uint32_t kStaticTypeMask = 0x1F;
inline constexpr std::uint32_t SS_CENTER = 0x1;
inline constexpr std::uint32_t SS_RIGHT = 0x2;
inline constexpr std::uint32_t SS_BLACKRECT = 0x4;
inline constexpr std::uint32_t SS_WHITEFRAME = 0x9;
inline constexpr std::uint32_t SS_LEFTNOWORDWRAP = 0xC;
inline constexpr std::uint32_t SS_ETCHEDHORZ = 0x10;
inline constexpr std::uint32_t SS_ETCHEDFRAME = 0x12;
inline constexpr std::uint32_t SS_CENTERIMAGE = 0x200;
inline constexpr std::uint32_t SS_SUNKEN = 0x1000;
// List windows 1000 and 1001 (logical units).
inline constexpr int kTableTop = 5;
inline constexpr int kTableLeft = 6;
inline constexpr int kTableRight = 780;
inline constexpr int kTableFirstRow = 45;  // the header and a blank line come first
inline constexpr int kTableHeaderLines = 2;
inline constexpr std::uint32_t kSelectionColour = 0xFF0000;  // blue, as stored
inline constexpr std::uint32_t kModifiedColour = 0x0000FF;   // red, as stored
// Frames without a rectangle of their own.
inline constexpr int kDefaultFrameWidth = 480;
inline constexpr int kDefaultFrameHeight = 320;
inline constexpr int kListFrameExtra = 40;  // frame and scroll bar beside a list's last column
inline constexpr int kCaptionRefreshMs = 250;
// Help contexts of a mask window: its help id plus this.
inline constexpr std::uint32_t kHelpIdBase = 0x20000;
// Printing (twips: 1440 to the inch).
inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kPrintFontTwips = 220;
inline constexpr int kPrintLeftTwips = 720;
inline constexpr int kPrintTopTwips = 1440;
inline constexpr int kPrintFooterTwips = 15400;
inline constexpr int kPrintRightTwips = 10000;

// Room kept right of and below the rightmost and lowest control of a mask
// window, so that none stands cut at the window's edge.
inline constexpr int kControlsMarginPx = 8;

}  // namespace masks::ui::view
