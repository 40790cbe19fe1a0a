/*
 * Keeps the archive settings and the blocked commands in step with the selected controller by
 * reading both again after each successful selection.
 */
#include "tarvini/ui/CProjDoc.h"

#include <algorithm>

#include "tarvini/core/TarviniConstants.h"

namespace tarvini::ui {

CProjDoc::CProjDoc(CInitProjekt& projekt) : x_projekt(projekt) { ReadControllerFiles(); }

bool CProjDoc::SelectController(int n) {
  if (x_projekt.SelectController(n) != SelectResult::kOk) return false;
  ReadControllerFiles();
  return true;
}

void CProjDoc::ReadControllerFiles() {
  // Replaces the old object, so a reference taken from Archive() does not outlive this call.
  x_archive = std::make_unique<CInitArchiv>(x_projekt);
  x_menuItems = x_projekt.ReadMenuItems();
}

bool CProjDoc::IsBlocked(std::uint32_t command) const {
  return std::find(x_menuItems.begin(), x_menuItems.end(), command) != x_menuItems.end();
}

std::string CProjDoc::Title() const {
  const InitSteuerungsDaten* c = x_projekt.Current();
  std::string title = "\"" + x_projekt.GetProjectName() + "\" ";
  if (c) title += c->steuerungstyp + "  " + c->name;
  return title;
}

}  // namespace tarvini::ui
