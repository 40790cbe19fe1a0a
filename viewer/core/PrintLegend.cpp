/*
 * Lays out the printed legend as lines of text padded with blanks. All cell texts are collected by
 * column first, because a column's width depends on its title and its longest entry; the lines are
 * then put together from those columns. Header lines come first, one per block, followed by the
 * curves, which fill one block from top to bottom before the next.
 */
#include "viewer/core/PrintLegend.h"

#include <algorithm>

#include "platform/text/Text.h"
#include "viewer/core/Kurven.h"

namespace viewer {
namespace {

struct Column {
  std::string title;
  std::vector<std::string> entries;
  bool shown = true;
  std::size_t width = 0;
};

std::string rightAligned(const std::string& text, std::size_t width) {
  // Text that is too long is kept whole; the test also keeps the unsigned subtraction from
  // wrapping.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::vector<Column> columns(const TKurven& k, char separator) {
  std::vector<Column> c(7);
  c[0].title = "Name";
  c[1].title = k.ReservespaltenTitel;
  c[1].shown = k.ZeigeReservespalte;
  c[2].title = "Achse";
  c[2].shown = k.ZeigeAchse;
  c[3].title = "Adresse";
  c[3].shown = k.ZeigeAdresse;
  c[4].title = "Faktor";
  c[5].title = "Offset";
  c[6].title = "Einheit";
  // Hidden columns get entries too, since LegendeAufbauen indexes every column by curve number and
  // leaves the hiding to line.
  for (int i = 0; i < k.Anzahl(); ++i) {
    const TKurve& curve = *k.Kurve(i);
    c[0].entries.push_back(curve.Name());
    c[1].entries.push_back(curve.Reservewert());
    c[2].entries.push_back(std::to_string(curve.Achse()));
    c[3].entries.push_back(std::to_string(curve.Adresse()));
    c[4].entries.push_back(PrintFactorText(curve.Faktor()));
    c[5].entries.push_back(PrintOffsetText(curve.Offset(), separator));
    c[6].entries.push_back(curve.Einheit());
  }
  for (std::size_t n = 0; n < c.size(); ++n) {
    c[n].width = c[n].title.size();
    for (const auto& e : c[n].entries) c[n].width = std::max(c[n].width, e.size());
    if (n > 0) c[n].width += 1;  // every column but the name's keeps one blank before it
  }
  return c;
}

// The name left-aligned in its width, every other shown column right-aligned
// in its own; a hidden column gives no text.
std::string line(const std::vector<Column>& c, const std::vector<std::string>& cells) {
  std::string text =
      cells[0] + std::string(c[0].width > cells[0].size() ? c[0].width - cells[0].size() : 0, ' ');
  for (std::size_t n = 1; n < c.size(); ++n) {
    if (c[n].shown) text += rightAligned(cells[n], c[n].width);
  }
  return text;
}

}  // namespace

std::string PrintFactorText(double faktor) {
  std::string text = "\xD7";
  // Prints the reciprocal, so a factor of 0.5 appears as 2 after the multiplication sign, which is
  // the byte D7 in Windows-1252. A factor of 0 prints as 0 instead of dividing.
  text += platform::text::format("%.6g", faktor != 0.0 ? 1.0 / faktor : 0.0);
  return text;
}

std::string PrintOffsetText(double offset, char decimalSeparator) {
  // Only a positive offset needs its sign added: 1.5 with a comma as separator gives "+1,500", and
  // 0 has no sign.
  std::string text = platform::text::format(offset > 0.0 ? "+%.3f" : "%.3f", offset);
  std::replace(text.begin(), text.end(), '.', decimalSeparator);
  return text;
}

PrintLegend LegendeAufbauen(const TKurven& kurven, bool landscape, char decimalSeparator) {
  PrintLegend legend;
  legend.blocks = landscape ? 2 : 1;
  const auto c = columns(kurven, decimalSeparator);
  std::vector<std::string> titles;
  for (const auto& column : c) titles.push_back(column.title);
  for (int b = 0; b < legend.blocks; ++b) legend.lines.push_back({line(c, titles), -1, b, 0});
  const int n = kurven.Anzahl();
  // Rounds up: 5 curves in 2 blocks give 3 rows, so curve 3 starts block 1 in row 1, below that
  // block's header in row 0. Without curves this is 0, but the loop that divides by it does not
  // run then.
  legend.rowsPerBlock = (n + legend.blocks - 1) / legend.blocks;
  legend.bandRows = n == 0 ? 2 : legend.rowsPerBlock + 1;
  for (int i = 0; i < n; ++i) {
    std::vector<std::string> cells;
    for (const auto& column : c) cells.push_back(column.entries[static_cast<std::size_t>(i)]);
    // line pads the shortened name back to the column's width, so the columns after it still line
    // up.
    cells[0] = cells[0].substr(0, kPrintNameChars);
    legend.lines.push_back({line(c, cells), i, i / legend.rowsPerBlock, i % legend.rowsPerBlock + 1});
  }
  return legend;
}

}  // namespace viewer
