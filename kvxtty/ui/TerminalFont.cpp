/*
 * Loads the display font from the settings file, stores it back and turns it into a QFont. Read
 * and Write run through one table of keys and members, so a number listed there is stored and
 * loaded under the same name. Height is read first and decides whether the rest is looked at.
 */
#include "kvxtty/ui/TerminalFont.h"

#include <QFontDatabase>

#include <cstdlib>

#include "kvxtty/ui/KvxttyUiConstants.h"
#include "platform/profile/Profile.h"

namespace kvxtty::ui {

namespace {

struct Field {
  const char* key;
  int TerminalFont::*member;
};

constexpr Field kFields[] = {
    {"Escapement", &TerminalFont::escapement},
    {"Orientation", &TerminalFont::orientation},
    {"Weight", &TerminalFont::weight},
    {"Italic", &TerminalFont::italic},
    {"Underline", &TerminalFont::underline},
    {"StrikeOut", &TerminalFont::strikeOut},
    {"CharSet", &TerminalFont::charSet},
    {"OutPrecision", &TerminalFont::outPrecision},
    {"ClipPrecision", &TerminalFont::clipPrecision},
    {"Quality", &TerminalFont::quality},
    {"PitchAndFamily", &TerminalFont::pitchAndFamily},
};

constexpr int kWeightBold = 700;

}  // namespace

TerminalFont TerminalFont::Read(const std::string& path) {
  TerminalFont font;
  const int height = platform::profile::getInt(path, kFontSection, "Height", 0);
  if (height == 0) return font;
  font.height = height;
  // Once a Height is stored, a key that is absent reads as 0 and not as the struct's default:
  // without Weight the weight becomes 0, not 400.
  for (const Field& f : kFields) font.*f.member = platform::profile::getInt(path, kFontSection, f.key, 0);
  font.faceName = platform::profile::getString(path, kFontSection, "FaceName", kFontFaceRead)
                      .substr(0, kFontFaceMaxChars);
  return font;
}

int TerminalFont::Write(const std::string& path) const {
  // The first nonzero result stops the writing and is returned; keys written before it stay in the
  // file.
  int failed = platform::profile::writeString(path, kFontSection, "Height", std::to_string(height));
  if (failed == 0)
    failed = platform::profile::writeString(path, kFontSection, "Width", std::to_string(width));
  for (const Field& f : kFields)
    if (failed == 0)
      failed = platform::profile::writeString(path, kFontSection, f.key, std::to_string(this->*f.member));
  if (failed == 0) failed = platform::profile::writeString(path, kFontSection, "FaceName", faceName);
  return failed;
}

QFont TerminalFont::ToQFont() const {
  QFont font(QString::fromStdString(faceName));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  // Qt needs a positive pixel size, so the sign is dropped: -16 gives 16 pixels.
  font.setPixelSize(std::abs(height) > 0 ? std::abs(height) : -kFontHeight);
  font.setBold(weight >= kWeightBold);
  font.setItalic(italic != 0);
  font.setUnderline(underline != 0);
  font.setStrikeOut(strikeOut != 0);
  return font;
}

}  // namespace kvxtty::ui
