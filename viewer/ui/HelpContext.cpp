/*
 * Gives F1 its help page by two routes that end in the same lookup. A window gets a shortcut that
 * starts from the widget with the focus; a menu gets an event filter, one per submenu too, that
 * starts from the menu receiving the key. Both climb the parent chain through HelpContextOf until
 * a number other than 0 turns up, and pass it to the caller's `show`. The number itself lives in a
 * dynamic property of the widget, so no table has to be kept in step with widgets that come and
 * go.
 */
#include "viewer/ui/HelpContext.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QWidget>

namespace viewer::ui {

namespace {
constexpr const char* kContextProperty = "helpContext";

// The filter is a child of the menu it watches and goes when the menu goes, so nobody has to
// remove or delete it.
class MenuHelpFilter : public QObject {
 public:
  MenuHelpFilter(QMenu& menu, std::function<void(int)> show) : QObject(&menu), show_(std::move(show)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
      return false;
    // A submenu without a number of its own takes that of its parent menu: with 110 on the menu
    // and nothing on the submenu, the lookup reads 0, climbs once and gives 110.
    const int context = HelpContextOf(menu);
    // The menus close first, as they do for a chosen command.
    for (QWidget* w = menu; qobject_cast<QMenu*>(w); w = w->parentWidget()) w->close();
    show_(context);
    // True ends the key press here, so the menu itself does not handle F1 as well.
    return true;
  }

 private:
  std::function<void(int)> show_;
};

// Walks down the submenus that exist now as direct children; a submenu added afterwards gets no
// filter, so install the help once the menu is complete.
void installFilter(QMenu& menu, const std::function<void(int)>& show) {
  menu.installEventFilter(new MenuHelpFilter(menu, show));
  for (QMenu* sub : menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) installFilter(*sub, show);
}
}  // namespace

void SetHelpContext(QWidget& widget, int context) { widget.setProperty(kContextProperty, context); }

int HelpContextOf(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    // A widget without the property gives an invalid QVariant, which reads as 0. Therefore 0
    // cannot serve as a help context: it means "look further up".
    const int context = widget->property(kContextProperty).toInt();
    if (context != 0) return context;
  }
  return 0;
}

void InstallContextHelp(QWidget& window, std::function<void(int)> show) {
  // The whole window, also while no widget in it has the focus.
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &window);
  f1->setContext(Qt::WindowShortcut);
  // The window is both the parent of the shortcut and the context of the connection, so the
  // captured reference is not used after the window has gone.
  QObject::connect(f1, &QShortcut::activated, &window, [&window, show = std::move(show)] {
    const QWidget* focus = QApplication::focusWidget();
    // Focus may be absent or lie in another window; the lookup then starts at this window instead
    // of showing the help of a foreign one.
    show(HelpContextOf(focus && window.isAncestorOf(focus) ? focus : &window));
  });
}

void InstallMenuHelp(QMenu& menu, int context, std::function<void(int)> show) {
  SetHelpContext(menu, context);
  installFilter(menu, show);
}

}  // namespace viewer::ui
