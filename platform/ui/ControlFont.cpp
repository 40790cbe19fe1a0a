/*
 * Builds the control font with its size in pixels, not points, so that its height does not follow
 * the screen's DPI.
 */
#include "platform/ui/ControlFont.h"

namespace platform::ui {

QFont controlFont() {
  QFont font;
  font.setFamily("DejaVu Sans Condensed");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(kControlFontPixels);
  font.setBold(true);
  return font;
}

}  // namespace platform::ui
