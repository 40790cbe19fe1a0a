/*
 * Keeps one window's list measured, ordered, laid out and monitored. SetUp prepares the list
 * before the monitor attaches to it; later changes of names or entries go through Refresh, which
 * measures and places again and rebuilds the shared layout. The monitor's reads write into the
 * list's references, so an edit stops it while the list is exchanged.
 */
#include "masks/ui/CProzDoc.h"

#include "masks/core/DiagConstants.h"
#include "masks/ui/DiagWindows.h"

namespace masks::ui {

using namespace masks::diag;

CProzDoc::CProzDoc(DiagWindows& windows, ProzGemeinsam& shared, int kind)
    : x_windows(windows), x_shared(shared), x_kind(kind) {}

CProzDoc::~CProzDoc() = default;

void CProzDoc::SetUp(const MeasureText& measure, DiagMonitorHost& host) {
  MeasureAll(List(), x_kind, measure);
  if (x_kind == kKindFlags) SortEAList(List());
  x_shared.Rebuild(x_kind, AutoArrange());
  // Without a link no monitor is created, and Monitor() stays null; callers have to check for
  // that.
  if (auto* link = x_windows.Link()) {
    x_monitor = std::make_unique<DiagMonitor>(*link, x_shared, x_kind, host);
    x_monitor->Attach();
  }
}

void CProzDoc::Refresh(const MeasureText& measure, bool onlyUnset, bool listReplaced) {
  MeasureAll(List(), x_kind, measure, onlyUnset);
  // Sorting moves the references that a running read writes into: only a
  // list that has just replaced the old one (monitoring stopped) is sorted.
  if (x_kind == kKindFlags && listReplaced) SortEAList(List());
  PlaceUnset(List(), x_kind, State().extent.height);
  x_shared.Rebuild(x_kind, AutoArrange());
}

void CProzDoc::ToggleAutoArrange(const MeasureText& measure) {
  // Switching off clears the bit and moves nothing, so the entries keep the places they have.
  if (AutoArrange()) {
    State().flags &= static_cast<std::uint8_t>(~kAutoArrange);
    return;
  }
  State().flags |= kAutoArrange | kModified;
  Refresh(measure, true);
}

void CProzDoc::ToggleNames(const MeasureText& measure) {
  CParaListeDlg routines(x_shared.Context());
  const int rc = x_catalogueNames ? routines.ApplyUserTexts(List())
                                  : routines.ApplyCatalogueNames(
                                        List(), x_kind == kKindParams ? kParamListName : kFlagListName);
  if (rc == 0) x_catalogueNames = !x_catalogueNames;
  // A new name has a new width: unsetting it makes the onlyUnset pass below measure the names
  // again.
  for (ParaBeschreibung& d : List().descs) d.at(kNameW) = kUnset;
  Refresh(measure, true);
}

bool CProzDoc::EditList(const CParaListeDlg::DialogRunner& runDialog, const MeasureText& measure) {
  // The dialog works on a copy, so an edit that is not confirmed leaves the list and its
  // monitoring untouched.
  ParamListe copy = List();
  CParaListeDlg routines(x_shared.Context());
  const int rc = routines.EditList(copy, x_shared.Context().controllerFolder, kDgIni, x_kind,
                                   x_kind == kKindParams ? kParamListName : kFlagListName, runDialog);
  if (rc != EditListResult::kConfirmed) return false;
  const bool wasMonitoring = x_monitor && x_monitor->Monitoring();
  if (wasMonitoring) x_monitor->Stop();
  List() = std::move(copy);
  MarkModified();
  Refresh(measure, true, true);
  if (wasMonitoring) x_monitor->Start();
  return true;
}

}  // namespace masks::ui
