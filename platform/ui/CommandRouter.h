#pragma once
// Routes commands of menus, toolbars and keys to the first command map that
// handles them (active view, its document, its frame, the main frame, the
// application, in the order the route gives) and keeps every action's enabled
// and checked state from the update rules. A command nobody handles is
// disabled; a blocked command is disabled before any rule is asked.

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/ui/CommandMap.h"

class QAction;

namespace platform::ui {

class CommandRouter : public QObject {
  Q_OBJECT
 public:
  using Route = std::function<std::vector<const CommandMap*>()>;
  using Blocked = std::function<bool(std::uint32_t)>;

  explicit CommandRouter(QObject* parent = nullptr);

  void setRoute(Route route) { route_ = std::move(route); }
  void setBlocked(Blocked blocked) { blocked_ = std::move(blocked); }

  // The action of a command, made on first use and named "id<number>";
  // choosing it executes the command.
  QAction* action(std::uint32_t id);
  bool hasAction(std::uint32_t id) const { return actions_.count(id) != 0; }

  CommandUi state(std::uint32_t id) const;
  // Runs the first handler on the route; false when none handles the id.
  bool execute(std::uint32_t id);
  // Brings every action's enabled and checked state up to date.
  void updateAll();

 private:
  Route route_;
  Blocked blocked_;
  std::map<std::uint32_t, QAction*> actions_;
};

}  // namespace platform::ui
