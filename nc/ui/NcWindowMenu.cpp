/*
 * Builds a popup from a menu resource and refills it whenever the menu bar's popup is about to
 * show, so entries follow the window's present state. Filling and clicking both ask the route
 * afresh for its command maps and use the first one that handles the id. Without a library or a
 * matching menu, no entries or bar appear.
 */
#include "nc/ui/NcWindowMenu.h"

#include <QLayout>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include "platform/res/ResourceLibrary.h"
#include "platform/ui/UiText.h"

namespace nc::ui {

namespace {

const platform::res::ResMenu* menuOf(std::uint32_t menuId) {
  const auto* library = platform::ui::resourceLibrary();
  return library ? library->menu(menuId) : nullptr;
}

bool update(const NcCommandRoute& route, std::uint32_t id, platform::ui::CommandUi& ui) {
  for (const platform::ui::CommandMap* map : route())
    if (map->handles(id)) {
      map->update(id, ui);
      return true;
    }
  return false;
}

}  // namespace

void FillNcMenu(QMenu& menu, std::uint32_t menuId, const NcCommandRoute& route) {
  menu.clear();
  const auto* resource = menuOf(menuId);
  if (!resource) return;
  bool inFirst = false;
  // The resource is a flat list with depths: for 0, 1, 2, 1, 0 the entries at indexes 1 and 3 are
  // added, the nested one is skipped and the second 0 ends the loop.
  for (std::uint32_t i = 0; i < resource->count; ++i) {
    const auto& item = resource->items[i];
    if (item.depth == 0) {
      if (inFirst) break;  // the first popup only
      inFirst = true;
      continue;
    }
    if (!inFirst || item.depth != 1) continue;
    if (item.kind == platform::res::MenuItemKind::Separator) {
      menu.addSeparator();
      continue;
    }
    platform::ui::CommandUi ui;
    const bool handled = update(route, item.id, ui);
    QAction* action = menu.addAction(platform::ui::fromCp1252(item.text));
    action->setObjectName(platform::ui::controlName(item.id));
    // An entry that no map handles stays visible but disabled.
    action->setEnabled(handled && ui.enabled);
    action->setCheckable(ui.checked);
    action->setChecked(ui.checked);
    const std::uint32_t id = item.id;
    // Route and id are captured by value because the click comes after this call has returned.
    QObject::connect(action, &QAction::triggered, &menu, [route, id] {
      for (const platform::ui::CommandMap* map : route())
        if (map->run(id)) return;
    });
  }
}

bool AddNcMenuBar(QMdiSubWindow& frame, std::uint32_t menuId, NcCommandRoute route) {
  const auto* resource = menuOf(menuId);
  if (!resource || resource->count == 0 || !frame.layout()) return false;
  auto* bar = new QMenuBar(&frame);
  frame.layout()->setMenuBar(bar);
  QMenu* popup = bar->addMenu(platform::ui::fromCp1252(resource->items[0].text));
  FillNcMenu(*popup, menuId, route);
  QObject::connect(popup, &QMenu::aboutToShow, popup,
                   [popup, menuId, route] { FillNcMenu(*popup, menuId, route); });
  return true;
}

}  // namespace nc::ui
