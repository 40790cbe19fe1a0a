#pragma once
// Runs a check when a field loses the focus, as the curve dialogs validate
// each entry the moment the user leaves it.

#include <QObject>

#include <functional>

namespace curves::ui {

class FocusOut : public QObject {
 public:
  FocusOut(QWidget* field, std::function<void()> check);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> x_check;
};

// Reads a number the way the dialogs' data exchange does; false when the
// text holds none.
bool readNumber(const QString& text, double& value);

}  // namespace curves::ui
