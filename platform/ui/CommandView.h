#pragma once
// The view of an MDI child window with a menu bar of its own: the menu comes
// from the language library, each entry runs the command of its id from the
// view's command map, and a menu brings its entries up to date (enabled and,
// where asked, checked) as it opens. The view's widgets go into its column.

#include <QWidget>

#include <cstdint>

#include "platform/ui/CommandMap.h"

class QMdiSubWindow;
class QVBoxLayout;

namespace platform::ui {

// Whether the menu entries show their commands' check marks.
enum class MenuChecks { kNone, kShown };

class CommandView : public QWidget {
 public:
  explicit CommandView(QWidget* parent = nullptr);

  CommandMap& commands() { return x_commands; }
  // Runs a command as its menu entry would (false when it is disabled).
  bool runCommand(std::uint32_t id);
  bool commandEnabled(std::uint32_t id) const;
  bool commandChecked(std::uint32_t id) const;

 protected:
  // The menu bar from menu `menuId` of the language library; without that
  // menu the view has no menu bar.
  void buildMenu(std::uint32_t menuId, MenuChecks checks = MenuChecks::kNone);
  // The child frame the view is shown in; null while it has none.
  QMdiSubWindow* frame() const;
  // The view's layout, without margins or spacing; the menu bar sits above it.
  QVBoxLayout* column() const { return x_column; }

 private:
  CommandMap x_commands;
  QVBoxLayout* x_column;
};

}  // namespace platform::ui
