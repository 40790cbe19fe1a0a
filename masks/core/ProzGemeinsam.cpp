/*
 * Loads, saves and rebuilds the data behind the two diagnostics windows, with the kind choosing
 * the list and its window state. Loading fills the lists and resets their states before the
 * arrangement flags are set. Rebuild then derives tab order, extent and focus from a list. The
 * focus is kept as an index into the tab order, so it has to be translated to a list position
 * whenever that order changes.
 */
#include "masks/core/ProzGemeinsam.h"

#include "masks/core/DiagConstants.h"
#include "masks/core/ParamListFile.h"

namespace masks::diag {

namespace {
constexpr const char* kLayoutCountKey = "AnzF";
constexpr const char* kLayoutPrefix = "Fenster";
}  // namespace

ProzGemeinsam::ProzGemeinsam(DiagContext context) : x_context(std::move(context)) {}

std::string ProzGemeinsam::IniPath() const { return joinPath(x_context.controllerFolder, kDgIni); }

void ProzGemeinsam::ReadLayout() {
  project::model::ReadLayout(x_layout, IniPath(), kLayoutCountKey, kLayoutPrefix);
}

void ProzGemeinsam::WriteLayout() {
  if (project::model::WriteLayout(x_layout, IniPath(), kLayoutCountKey, kLayoutPrefix) != 0)
    ShowFileMessage(DiagText::kWriteFailed, IniPath());
}

void ProzGemeinsam::LoadLists() {
  for (int kind : {kKindParams, kKindFlags}) {
    CParaListeDlg routines(x_context);
    routines.ResolveList(List(kind), x_context.controllerFolder, kDgIni, kind);
    Window(kind) = DiagWindowState{};
  }
  std::uint8_t p = 0, e = 0;
  // Has to follow the loop, which resets each window state and would wipe these flags.
  ReadAutoArrange(IniPath(), p, e);
  Window(kKindParams).flags = p;
  Window(kKindFlags).flags = e;
}

void ProzGemeinsam::SaveLists() {
  WriteAutoArrange(IniPath(), Window(kKindParams).flags, Window(kKindFlags).flags);
  for (int kind : {kKindFlags, kKindParams}) {
    if (!(Window(kind).flags & kModified)) continue;
    // The modified bit goes only after a successful write, so a list that failed is tried again at
    // the next save.
    if (WriteParamList(List(kind), x_context.controllerFolder, kDgIni, kind) == 0)
      Window(kind).flags &= static_cast<std::uint8_t>(~kModified);
  }
}

void ProzGemeinsam::Rebuild(int kind, bool arrange) {
  ParamListe& list = List(kind);
  DiagWindowState& w = Window(kind);
  // Taken before the tab order is replaced, since the old index means nothing in the new order.
  const int focusEntry = FocusEntry(kind);
  if (kind == kKindFlags) {
    if (arrange) ArrangeEAEntries(list);
    w.tabOrder = BuildTabOrder(list);
  } else {
    // Built once as input for the arrangement, and again from the arranged list.
    w.tabOrder = BuildTabOrder(list);
    if (arrange) {
      ArrangeParaEntries(list, w.tabOrder);
      w.tabOrder = BuildTabOrder(list);
    }
  }
  w.extent = ContentsExtent(list, kind);
  w.focus = list.empty() ? -1 : 0;
  if (focusEntry >= 0 && static_cast<std::size_t>(focusEntry) < list.size())
    SetFocusEntry(kind, static_cast<std::size_t>(focusEntry));
}

int ProzGemeinsam::FocusEntry(int kind) const {
  const DiagWindowState& w = x_windows[Index(kind)];
  if (w.focus < 0 || static_cast<std::size_t>(w.focus) >= w.tabOrder.size()) return -1;
  return w.tabOrder[static_cast<std::size_t>(w.focus)];
}

void ProzGemeinsam::SetFocusEntry(int kind, std::size_t listPosition) {
  const int at = TabPosition(Window(kind).tabOrder, listPosition);
  // An entry missing from the tab order leaves the focus as it was.
  if (at >= 0) Window(kind).focus = at;
}

}  // namespace masks::diag
