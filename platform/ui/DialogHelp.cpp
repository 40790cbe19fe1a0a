#include "platform/ui/DialogHelp.h"

#include <QShortcut>
#include <QWidget>

namespace platform::ui {

namespace {
constexpr const char* kShortcutName = "dialogHelp";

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
  // One F1 per window: a later request replaces the earlier one (a dialog's
  // own help over the default of its base), as two would cancel each other.
  auto* f1 = widget.findChild<QShortcut*>(kShortcutName, Qt::FindDirectChildrenOnly);
  if (f1) {
    QObject::disconnect(f1, &QShortcut::activated, nullptr, nullptr);
  } else {
    f1 = new QShortcut(QKeySequence(Qt::Key_F1), &widget);
    f1->setObjectName(kShortcutName);
    f1->setContext(Qt::WidgetWithChildrenShortcut);
  }
  QObject::connect(f1, &QShortcut::activated, &widget, [request] { requestDialogHelp(request); });
}

}  // namespace platform::ui
