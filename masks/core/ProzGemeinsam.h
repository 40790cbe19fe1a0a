#pragma once
// What the two diagnostics windows of a controller share: the parameter list
// (list 1, "DGPR") and the I/O list (list 2, "DGEA"), per window its flags
// (bit 0 modified, bit 1 automatic arrangement), contents extent, focus and
// tab order, and the window layout of "dg.ini". Created by the first window,
// saved and freed with the last one.

#include <cstdint>
#include <string>
#include <vector>

#include "masks/core/CParaListeDlg.h"
#include "masks/core/DiagConstants.h"
#include "masks/core/DiagGeometry.h"
#include "masks/core/DiagRecords.h"
#include "project/model/FensterLayout.h"

namespace masks::diag {

inline constexpr std::uint8_t kModified = 1;
inline constexpr std::uint8_t kAutoArrange = 2;

struct DiagWindowState {
  std::uint8_t flags = 0;
  Extent extent;
  int focus = -1;  // position in the tab order; -1 for an empty list
  std::vector<std::uint8_t> tabOrder;
};

class ProzGemeinsam {
 public:
  explicit ProzGemeinsam(DiagContext context);

  const DiagContext& Context() const { return x_context; }
  std::string IniPath() const;
  ParamListe& List(int kind) { return x_lists[Index(kind)]; }
  const ParamListe& List(int kind) const { return x_lists[Index(kind)]; }
  DiagWindowState& Window(int kind) { return x_windows[Index(kind)]; }
  project::model::CFensterLayout& Layout() { return x_layout; }

  // Layout of "dg.ini" ([Allgemein] AnzF, sections "Fenster<n>").
  void ReadLayout();
  void WriteLayout();
  // Both lists with their texts, and the automatic-arrangement flags.
  void LoadLists();
  // The flags, then list 2 and list 1 when modified.
  void SaveLists();

  // After measuring and placing: tab order, arrangement, extent of a window.
  void Rebuild(int kind, bool arrange);
  // The list position of the focus entry; -1 when none.
  int FocusEntry(int kind) const;
  void SetFocusEntry(int kind, std::size_t listPosition);

 private:
  static std::size_t Index(int kind) { return kind == kKindFlags ? 1 : 0; }

  DiagContext x_context;
  ParamListe x_lists[2];
  DiagWindowState x_windows[2];
  project::model::CFensterLayout x_layout;
};

}  // namespace masks::diag
