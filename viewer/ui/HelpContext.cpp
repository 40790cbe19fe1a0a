#include "viewer/ui/HelpContext.h"

#include <QApplication>
#include <QShortcut>
#include <QWidget>

namespace viewer::ui {

namespace {
constexpr const char* kContextProperty = "helpContext";
}

void SetHelpContext(QWidget& widget, int context) { widget.setProperty(kContextProperty, context); }

int HelpContextOf(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    const int context = widget->property(kContextProperty).toInt();
    if (context != 0) return context;
  }
  return 0;
}

void InstallContextHelp(QWidget& window, std::function<void(int)> show) {
  // The whole window, also while no widget in it has the focus.
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &window);
  f1->setContext(Qt::WindowShortcut);
  QObject::connect(f1, &QShortcut::activated, &window, [&window, show = std::move(show)] {
    const QWidget* focus = QApplication::focusWidget();
    show(HelpContextOf(focus && window.isAncestorOf(focus) ? focus : &window));
  });
}

}  // namespace viewer::ui
