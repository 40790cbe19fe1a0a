#pragma once
// The viewer's own texts of the chart and the legend (Windows-1252 bytes as
// everywhere in the viewer; turned into QString where widgets show them).

namespace viewer::ui {

inline constexpr const char* kZeitachseTitel = "Zeitachse [ms]";
inline constexpr const char* kLegendHeaders[10] = {"",        "",       "Name",   "",     "Achse",
                                                   "Adresse", "Faktor", "Offset", "Wert", "Einheit"};

}  // namespace viewer::ui
