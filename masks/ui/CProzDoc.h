#pragma once
// A diagnostics window's document: its kind (1 parameters, 2 I/O flags), the
// monitoring of its list, the positioning mode and the choice between
// catalogue names and user texts. The lists, the settings and the layout are
// shared with the other window through ProzGemeinsam.

#include <memory>

#include "masks/core/DiagMonitor.h"
#include "masks/core/ProzGemeinsam.h"

namespace masks::ui {

class DiagWindows;

class CProzDoc {
 public:
  CProzDoc(DiagWindows& windows, masks::diag::ProzGemeinsam& shared, int kind);
  ~CProzDoc();

  int Kind() const { return x_kind; }
  masks::diag::ProzGemeinsam& Shared() { return x_shared; }
  masks::diag::ParamListe& List() { return x_shared.List(x_kind); }
  masks::diag::DiagWindowState& State() { return x_shared.Window(x_kind); }
  masks::diag::DiagMonitor* Monitor() { return x_monitor.get(); }
  DiagWindows& Windows() { return x_windows; }

  // Measures, sorts (I/O), arranges and sizes the list; then monitoring.
  void SetUp(const masks::diag::MeasureText& measure, masks::diag::DiagMonitorHost& host);
  // After a list edit or a change of names: measure and place what is unset.
  void Refresh(const masks::diag::MeasureText& measure, bool onlyUnset, bool listReplaced = false);

  bool Positioning() const { return x_positioning; }
  void SetPositioning(bool on) { x_positioning = on; }
  bool AutoArrange() const { return x_shared.Window(x_kind).flags & masks::diag::kAutoArrange; }
  bool CatalogueNames() const { return x_catalogueNames; }

  // Commands.
  void ToggleAutoArrange(const masks::diag::MeasureText& measure);
  void ToggleNames(const masks::diag::MeasureText& measure);
  void MarkModified() { State().flags |= masks::diag::kModified; }
  // Edits the list through the list dialog; true when it changed.
  bool EditList(const masks::diag::CParaListeDlg::DialogRunner& runDialog,
                const masks::diag::MeasureText& measure);

 private:
  DiagWindows& x_windows;
  masks::diag::ProzGemeinsam& x_shared;
  int x_kind;
  std::unique_ptr<masks::diag::DiagMonitor> x_monitor;
  bool x_positioning = false;
  bool x_catalogueNames = false;
};

}  // namespace masks::ui
