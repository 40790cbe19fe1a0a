/*
 * Turns command ids into QActions and finds the command map that answers for each. The route is
 * called anew for every lookup, so the answer follows whatever maps it returns at that moment.
 * Choosing an action executes its command and then refreshes all actions, since one command may
 * change the state of others.
 */
#include "platform/ui/CommandRouter.h"

#include <QAction>

#include "platform/ui/UiText.h"

namespace platform::ui {

CommandRouter::CommandRouter(QObject* parent) : QObject(parent) {}

QAction* CommandRouter::action(std::uint32_t id) {
  auto it = actions_.find(id);
  if (it != actions_.end()) return it->second;
  auto* created = new QAction(this);
  created->setObjectName(controlName(id));
  connect(created, &QAction::triggered, this, [this, id] {
    execute(id);
    updateAll();
  });
  actions_[id] = created;
  CommandUi ui = state(id);
  created->setEnabled(ui.enabled);
  return created;
}

CommandUi CommandRouter::state(std::uint32_t id) const {
  CommandUi ui;
  if (blocked_ && blocked_(id)) return ui;
  if (!route_) return ui;
  for (const CommandMap* map : route_()) {
    // The first map that knows the id decides, even if its rule disables the command; later maps
    // are not asked.
    if (map && map->update(id, ui)) return ui;
  }
  return ui;
}

// Asks neither the block nor the update rules, so a direct caller that needs them looks at state()
// first.
bool CommandRouter::execute(std::uint32_t id) {
  if (!route_) return false;
  for (const CommandMap* map : route_()) {
    if (map && map->run(id)) return true;
  }
  return false;
}

void CommandRouter::updateAll() {
  for (auto& [id, act] : actions_) {
    CommandUi ui = state(id);
    act->setEnabled(ui.enabled);
    // An action becomes checkable when its rule first checks it and stays so, which lets a later
    // update clear the mark. setChecked does not emit triggered, so refreshing never executes a
    // command.
    if (ui.checked && !act->isCheckable()) act->setCheckable(true);
    if (act->isCheckable()) act->setChecked(ui.checked);
  }
}

}  // namespace platform::ui
