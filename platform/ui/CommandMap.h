#pragma once
// The commands one object handles, with their update rules: the message map
// of a window, document or application. A command with a handler but no
// update rule is enabled.

#include <cstdint>
#include <functional>
#include <map>

namespace platform::ui {

// What an update rule decides for a menu item or toolbar button.
struct CommandUi {
  bool enabled = false;
  bool checked = false;
  void Enable(bool on = true) { enabled = on; }
  void SetCheck(bool on = true) { checked = on; }
};

class CommandMap {
 public:
  using Handler = std::function<void()>;
  using Update = std::function<void(CommandUi&)>;

  void on(std::uint32_t id, Handler handler, Update update = {});
  // Commands first..last (inclusive) share a handler that gets the id.
  void onRange(std::uint32_t first, std::uint32_t last, std::function<void(std::uint32_t)> handler,
               std::function<void(std::uint32_t, CommandUi&)> update = {});

  bool handles(std::uint32_t id) const;
  // Runs the handler; false when this map has none for the id.
  bool run(std::uint32_t id) const;
  // Applies the update rule (or enables a handled command); false when the
  // map knows nothing of the id.
  bool update(std::uint32_t id, CommandUi& ui) const;

 private:
  struct Entry {
    Handler handler;
    Update update;
  };
  std::map<std::uint32_t, Entry> entries_;
};

}  // namespace platform::ui
