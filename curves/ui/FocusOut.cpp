/*
 * Runs a stored check when a field loses the focus and still passes the event on; the field owns
 * the filter as its child.
 */
#include "curves/ui/FocusOut.h"

#include <QEvent>
#include <QWidget>

#include "platform/text/Text.h"

namespace curves::ui {

FocusOut::FocusOut(QWidget* field, std::function<void()> check) : QObject(field), x_check(std::move(check)) {
  field->installEventFilter(this);
}

bool FocusOut::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && x_check) x_check();
  return QObject::eventFilter(watched, event);
}

bool readNumber(const QString& text, double& value) {
  const std::string bytes = text.trimmed().toStdString();
  std::size_t used = 0;
  // The whole trimmed text must be the number: "12.5x" uses 4 of 5 characters and is refused.
  return platform::text::scanDouble(bytes, value, &used) && used == bytes.size();
}

}  // namespace curves::ui
