/*
 * Gives a view a command map and a menu bar built from a language library menu. Menu entries and
 * direct callers both go through runCommand, which asks the update rule before the handler. The
 * entries' state is worked out only when their popup opens, so nothing has to be refreshed while
 * the menus are closed.
 */
#include "platform/ui/CommandView.h"

#include <QMdiSubWindow>
#include <QMenuBar>
#include <QVBoxLayout>

#include "platform/res/ResourceLibrary.h"
#include "platform/ui/UiText.h"

namespace platform::ui {

CommandView::CommandView(QWidget* parent) : QWidget(parent), x_column(new QVBoxLayout(this)) {
  x_column->setContentsMargins(0, 0, 0, 0);
  x_column->setSpacing(0);
}

bool CommandView::commandEnabled(std::uint32_t id) const {
  CommandUi ui;
  // update() is false for an id the map does not know, so an unknown command counts as disabled.
  return x_commands.update(id, ui) && ui.enabled;
}

bool CommandView::commandChecked(std::uint32_t id) const {
  CommandUi ui;
  return x_commands.update(id, ui) && ui.checked;
}

bool CommandView::runCommand(std::uint32_t id) {
  // Asked again at the moment of running, because the state may have changed since the menu opened
  // and a direct caller may not have asked at all.
  if (!commandEnabled(id)) return false;
  return x_commands.run(id);
}

// An MDI child window becomes the parent of the widget it shows; with any other parent the cast
// gives null.
QMdiSubWindow* CommandView::frame() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

// The menu's top level items are the popups; deeper items are their entries.
void CommandView::buildMenu(std::uint32_t menuId, MenuChecks checks) {
  const auto* library = resourceLibrary();
  const res::ResMenu* menu = library ? library->menu(menuId) : nullptr;
  if (!menu) return;
  auto* bar = new QMenuBar(this);
  x_column->setMenuBar(bar);
  const bool checkable = checks == MenuChecks::kShown;
  // The popup that receives the entries: each item of depth 0 starts a new one, and all deeper
  // items go flat into the latest. Entries before the first popup are dropped.
  QMenu* popup = nullptr;
  for (std::uint32_t i = 0; i < menu->count; ++i) {
    const auto& item = menu->items[i];
    const QString text = fromCp1252(item.text ? item.text : "");
    if (item.depth == 0) {
      popup = bar->addMenu(text);
      connect(popup, &QMenu::aboutToShow, this, [this, popup, checkable] {
        for (QAction* a : popup->actions()) {
          if (a->isSeparator()) continue;
          // The id comes back from the action's data, stored when the entry was made; without it
          // every entry would ask for command 0.
          a->setEnabled(commandEnabled(a->data().toUInt()));
          if (checkable) a->setChecked(commandChecked(a->data().toUInt()));
        }
      });
    } else if (popup && item.id == 0) {
      popup->addSeparator();
    } else if (popup) {
      const std::uint32_t id = item.id;
      QAction* action = popup->addAction(text, this, [this, id] { runCommand(id); });
      action->setData(id);
      // Choosing a checkable entry flips its mark by itself; the next opening sets the mark from
      // the update rule again.
      action->setCheckable(checkable);
      action->setObjectName(controlName(id));
    }
  }
}

}  // namespace platform::ui
