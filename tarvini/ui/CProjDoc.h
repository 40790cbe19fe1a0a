#pragma once
// The project document: the open project data with its current controller,
// that controller's archive settings and the menu commands its
// "version.txt" blocks. Changes nothing on disk.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tarvini/core/CInitArchiv.h"
#include "tarvini/core/CInitProjekt.h"

namespace tarvini::ui {

class CProjDoc {
 public:
  explicit CProjDoc(CInitProjekt& projekt);

  CInitProjekt& Projekt() { return x_projekt; }
  const CInitProjekt& Projekt() const { return x_projekt; }
  // Selects controller n (0-based) and reads its archive settings and menu
  // items; false, and nothing changed, for no such controller.
  bool SelectController(int n);
  // Reads the current controller's settings and menu items again.
  void ReadControllerFiles();

  const CInitArchiv& Archive() const { return *x_archive; }
  const std::vector<std::uint32_t>& MenuItems() const { return x_menuItems; }
  bool IsBlocked(std::uint32_t command) const;

  // "\"<project name>\" <controller type>  <display name>" (Windows-1252).
  std::string Title() const;

 private:
  CInitProjekt& x_projekt;
  std::unique_ptr<CInitArchiv> x_archive;
  std::vector<std::uint32_t> x_menuItems;
};

}  // namespace tarvini::ui
