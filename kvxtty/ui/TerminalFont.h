#pragma once
// The display font as the settings file's [Font] keeps it (the fields of a
// Windows LOGFONT), and the Qt font made from it.

#include <QFont>

#include <string>

namespace kvxtty::ui {

struct TerminalFont {
  int height = -12;  // negative: character height in pixels
  int width = 0;
  int escapement = 0;
  int orientation = 0;
  int weight = 400;
  int italic = 0;
  int underline = 0;
  int strikeOut = 0;
  int charSet = 0;
  int outPrecision = 3;
  int clipPrecision = 2;
  int quality = 1;
  int pitchAndFamily = 49;
  std::string faceName = "Courier New";

  // A stored Height of 0 keeps every default.
  static TerminalFont Read(const std::string& settingsPath);
  int Write(const std::string& settingsPath) const;
  QFont ToQFont() const;
};

}  // namespace kvxtty::ui
