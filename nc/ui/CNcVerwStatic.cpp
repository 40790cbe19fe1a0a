/*
 * Makes a label from a control entry, taking alignment and wrapping from the low five bits of its
 * Windows static style.
 */
#include "nc/ui/CNcVerwStatic.h"

#include "masks/core/MaskRecords.h"
#include "platform/ui/UiText.h"

namespace nc::ui {

namespace {
constexpr std::uint32_t kStaticTypeMask = 0x1F;
constexpr std::uint32_t kCentre = 0x1;  // SS_CENTER
constexpr std::uint32_t kRight = 0x2;   // SS_RIGHT
}  // namespace

CNcVerwStatic::CNcVerwStatic(const masks::ControlEintrag& control, QWidget* parent)
    : QLabel(platform::ui::fromCp1252(control.text), parent) {
  const std::uint32_t type = control.style & kStaticTypeMask;
  setAlignment((type == kCentre  ? Qt::AlignHCenter
                : type == kRight ? Qt::AlignRight
                                 : Qt::AlignLeft) |
               Qt::AlignTop);
  // Keeps Qt from reading markup in the caption as rich text.
  setTextFormat(Qt::PlainText);
  // Types 0 to 2 wrap; type 12, for example, is left-aligned on one line.
  setWordWrap(type <= kRight);
}

}  // namespace nc::ui
