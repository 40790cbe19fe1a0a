#include "platform/ui/DialogHelp.h"

#include <QShortcut>
#include <QWidget>

namespace platform::ui {

namespace {
DialogHelpHandler& handler() {
  static DialogHelpHandler h;
  return h;
}
}  // namespace

void setDialogHelpHandler(DialogHelpHandler h) { handler() = std::move(h); }

bool requestDialogHelp(const DialogHelpRequest& request) {
  if (!handler()) return false;
  handler()(request);
  return true;
}

void installDialogHelp(QWidget& widget, DialogHelpRequest request) {
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &widget);
  f1->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(f1, &QShortcut::activated, &widget, [request] { requestDialogHelp(request); });
}

}  // namespace platform::ui
