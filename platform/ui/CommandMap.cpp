/*
 * Keeps one handler and one optional update rule for each command id. update() answers how a
 * command should look and run() carries it out; run() does not ask the rule, so a caller that
 * respects disabled commands has to check first.
 */
#include "platform/ui/CommandMap.h"

namespace platform::ui {

void CommandMap::on(std::uint32_t id, Handler handler, Update update) {
  // Registering an id again replaces the whole entry, so an earlier update rule is lost unless it
  // is given again.
  entries_[id] = Entry{std::move(handler), std::move(update)};
}

void CommandMap::onRange(std::uint32_t first, std::uint32_t last, std::function<void(std::uint32_t)> handler,
                         std::function<void(std::uint32_t, CommandUi&)> update) {
  for (std::uint32_t id = first; id <= last; ++id) {
    // Stays empty when no range rule is given, so that update() falls back to enabling the
    // command; a wrapper around an empty function would throw when called.
    Update rule;
    if (update) rule = [update, id](CommandUi& ui) { update(id, ui); };
    on(
        id, [handler, id] { handler(id); }, rule);
  }
}

bool CommandMap::handles(std::uint32_t id) const { return entries_.count(id) != 0; }

bool CommandMap::run(std::uint32_t id) const {
  auto it = entries_.find(id);
  if (it == entries_.end() || !it->second.handler) return false;
  it->second.handler();
  return true;
}

bool CommandMap::update(std::uint32_t id, CommandUi& ui) const {
  auto it = entries_.find(id);
  if (it == entries_.end()) return false;
  if (it->second.update) {
    it->second.update(ui);
  } else {
    ui.Enable(static_cast<bool>(it->second.handler));
  }
  return true;
}

}  // namespace platform::ui
