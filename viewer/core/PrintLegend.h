#pragma once
// The legend of the printed report as text: one header line and one line
// per curve in fixed-width columns (name, reserve, axis, address, factor,
// offset, unit), spread over two blocks side by side on landscape paper.
// The page lays the lines out; this says what they read and where they go.

#include <string>
#include <vector>

namespace viewer {

class TKurven;

struct PrintLegendLine {
  std::string text;  // Windows-1252
  int curve = -1;    // -1: the header
  int block = 0;
  int row = 0;  // 0: the header row
};

struct PrintLegend {
  int blocks = 1;
  int rowsPerBlock = 0;
  int bandRows = 2;                    // rows the band is high, the header's included
  std::vector<PrintLegendLine> lines;  // one header per block, then the curves
};

// Names are printed with at most this many characters.
inline constexpr std::size_t kPrintNameChars = 28;

PrintLegend LegendeAufbauen(const TKurven& kurven, bool landscape, char decimalSeparator);

// The factor as printed ("×" and 1/Faktor with six significant digits) and
// the offset ("+2.000", "-2.000", "0.000").
std::string PrintFactorText(double faktor);
std::string PrintOffsetText(double offset, char decimalSeparator);

}  // namespace viewer
