#pragma once
// Numbers of the mask engine. Style bits, notification codes and colours are
// stored in window files, so they keep the values the Windows SDK publishes
// for them; the system metrics that generated windows are sized with are
// fixed here, since on this platform no screen decides them.

#include <cstddef>
#include <cstdint>

#include "platform/text/Text.h"

namespace masks {

// Result codes of the compiler, the binary files and the generator.
namespace MaskResult {
inline constexpr int kOk = 0;
inline constexpr int kDefinitionFile = 1;       // window definition file missing or malformed
inline constexpr int kControlFile = 2;          // control file missing or its Name differs
inline constexpr int kParameter = 3;            // Mdat malformed or a parameter without definition
inline constexpr int kKind = 4;                 // unknown TypC
inline constexpr int kTooManyControls = 5;      // AnzP above 200
inline constexpr int kControlRect = 6;          // a control's Groe not four integers
inline constexpr int kTermFields = 7;           // a condition term without all five fields
inline constexpr int kTermParameter = 8;        // a condition term's parameter has no definition
inline constexpr int kTermOperator = 9;         // operator not = > < ! &, or & on a string
inline constexpr int kTermLink = 10;            // link not & | ;
inline constexpr int kEventName = 11;           // event name not in the kind's table
inline constexpr int kThenPart = 12;            // then-part malformed or unknown action
inline constexpr int kNextStep = 13;            // next step outside -1 .. steps
inline constexpr int kElsePart = 14;            // else-part malformed or unknown action
inline constexpr int kComboEntry = 16;          // a combo entry without value and text
inline constexpr int kComboValue = 17;          // a combo value outside the definition
inline constexpr int kStyle = 18;               // empty style list or unknown name
inline constexpr int kEditStyleEmpty = 19;      // EDIT kind with an empty Styl
inline constexpr int kEditParameter = 20;       // EDIT kind whose parameter has no definition
inline constexpr int kStatic = 22;              // STATIC style, extended style or Text error
inline constexpr int kButtonStyleEmpty = 24;    // BUTTON with an empty Styl
inline constexpr int kButtonTextEmpty = 25;     // BUTTON with an empty Text
inline constexpr int kWindowFile = 26;          // window file missing, not fitting, malformed
inline constexpr int kColour = 27;              // Farb not three integers
inline constexpr int kHelpId = 28;              // HeID not an integer
inline constexpr int kPictureMemory = 34;       // no memory for a picture buffer
inline constexpr int kBitmapStyleEmpty = 35;    // BITMAP with an empty Styl
inline constexpr int kBitmapTextEmpty = 36;     // BITMAP with an empty Text
inline constexpr int kPictureFileMissing = 37;  // picture file missing
inline constexpr int kTypeMismatch = 39;        // value type differs from the definition's
inline constexpr int kTermValue = 40;           // a condition value that could not be read
inline constexpr int kActionType = 41;          // writing or comparing action on a wrong type
inline constexpr int kOutOfRange = 100;         // value below the minimum or above the maximum
inline constexpr int kNoDefinition = 101;       // parameter without definition
// A window or picture file that could not be written; the old file is whole.
inline constexpr int kWriteFailed = -5;
// Generator: entry out of range or the template failed.
inline constexpr int kGeneratorRefused = -1;
}  // namespace MaskResult

// Picture status of CImageBuf (also in the picture file's results as 29 + status).
namespace PictureStatus {
inline constexpr int kOk = 0;
inline constexpr int kCannotOpen = 1;
inline constexpr int kException = 2;
inline constexpr int kShortRead = 3;
inline constexpr int kUnknownType = 4;
inline constexpr int kTooLarge = 5;
inline constexpr int kFileResultBase = 29;
}  // namespace PictureStatus

inline constexpr std::uint32_t kMaxPictureBytes = 0x800000;

// List modes of CFensterliste.
namespace ListMode {
inline constexpr int kAllPanels = -1;
inline constexpr int kSummary = -2;
inline constexpr int kOnePanel = -3;
inline constexpr int kDidNotFit = -5;
}  // namespace ListMode
inline constexpr std::uint32_t kFormatVersion = 0x10000;

// Control kinds.
enum class ControlKind : int {
  None = 0,
  ComboBox = 1,
  Edit = 2,
  Static = 3,
  Button = 4,
  Bitmap = 5,
  HexEdit = 6,
  BinEdit = 7
};

inline constexpr int kFirstControlId = 100;
inline constexpr int kNoControlId = -1;
inline constexpr int kMaxControlsPerFile = 200;
// Our own: counts read from definition files and window files are capped so
// that a hostile file cannot make us allocate or loop without end.
inline constexpr std::uint32_t kMaxCount = 65535;
// Our own: an event whose steps loop stops after this many steps.
inline constexpr int kMaxStepsPerEvent = 10000;

// Profile reads.
inline constexpr const char* kAbsent = "Leer";
inline constexpr std::size_t kValueChars = 256;
inline constexpr std::size_t kControlTextChars = 199;

// Window style bits (published SDK values).
namespace Style {
inline constexpr std::uint32_t WS_CHILD = 0x40000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_DISABLED = 0x08000000;
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000;
inline constexpr std::uint32_t WS_BORDER = 0x00800000;
inline constexpr std::uint32_t WS_DLGFRAME = 0x00400000;
inline constexpr std::uint32_t WS_VSCROLL = 0x00200000;
inline constexpr std::uint32_t WS_HSCROLL = 0x00100000;
inline constexpr std::uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr std::uint32_t WS_GROUP = 0x00020000;
inline constexpr std::uint32_t WS_TABSTOP = 0x00010000;
inline constexpr std::uint32_t SS_CENTERIMAGE = 0x200;
}  // namespace Style

// Notification codes (published SDK values; EN_MDCHECK is our own value check).
namespace Notify {
inline constexpr std::uint32_t EN_KILLFOCUS = 0x200;
inline constexpr std::uint32_t EN_MDCHECK = 0xFFFE;
inline constexpr std::uint32_t BN_CLICKED = 0;
inline constexpr std::uint32_t CBN_SELCHANGE = 1;
}  // namespace Notify

// System metrics the generator sizes windows with (pixels).
inline constexpr int kCaptionHeight = 19;  // SM_CYCAPTION
inline constexpr int kFrameHeight = 4;     // SM_CYFRAME
inline constexpr int kBorderHeight = 1;    // SM_CYBORDER
inline constexpr int kFrameWidth = 4;      // SM_CXFRAME
inline constexpr int kBorderWidth = 1;     // SM_CXBORDER
// The frame's default rectangle: CW_USEDEFAULT for left and top.
inline constexpr std::int32_t kDefaultPosition = INT32_MIN;

inline constexpr std::uint32_t kWhite = 0xFFFFFF;
// A colour as stored: red in the low byte, then green, then blue.
constexpr std::uint32_t rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r & 0xFF) | static_cast<std::uint32_t>(g & 0xFF) << 8 |
         static_cast<std::uint32_t>(b & 0xFF) << 16;
}

// Generator.
inline constexpr int kComparisonWindow = 1000;
inline constexpr int kComparisonHelpId = 1020;
inline constexpr int kComparisonRect[4] = {16, 154, 702, 281};
inline constexpr int kGroupTextBase = 50;
inline constexpr const char* kEmptyText = "Empty";
inline constexpr const char* kWriteImagesFailed = "Error while writing binary images file";

// Language-library texts.
namespace TextId {
inline constexpr int kAxis = 16035;
inline constexpr int kGeneral = 16036;
inline constexpr int kPictureCannotOpen = 16141;
inline constexpr int kPictureRead = 16142;
inline constexpr int kPictureType = 16143;
inline constexpr int kPictureTooLarge = 16144;
inline constexpr int kWindowFileBad = 16157;
inline constexpr int kPictureCaption = 16158;
inline constexpr int kPictureNotLoaded = 16159;
inline constexpr int kWindowFileMismatch = 16173;
inline constexpr int kRParamTitle = 16176;
// Every text the engine fetches, with the arguments it fills in.
inline constexpr platform::text::TextUse kUsed[] = {{kAxis, ""},
                                                    {kGeneral, ""},
                                                    {kPictureCannotOpen, ""},
                                                    {kPictureRead, ""},
                                                    {kPictureType, ""},
                                                    {kPictureTooLarge, ""},
                                                    {kWindowFileBad, "s"},
                                                    {kPictureCaption, ""},
                                                    {kPictureNotLoaded, "s"},
                                                    {kWindowFileMismatch, "s"},
                                                    {kRParamTitle, ""}};
}  // namespace TextId

}  // namespace masks
