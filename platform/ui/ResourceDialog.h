#pragma once
// A dialog laid out from the language library's dialog table: one widget per
// control, named "id<number>" so that code and tests find it by its number.
// Buttons 1 and 2 accept and reject; any other button reports its number
// through buttonClicked (a subclass decides what it means).

#include <QDialog>

#include <cstdint>

namespace platform::ui {

class ResourceDialog : public QDialog {
  Q_OBJECT
 public:
  // An empty dialog (titled with the number) when the library has no such dialog.
  explicit ResourceDialog(std::uint32_t dialogId, QWidget* parent = nullptr);

  std::uint32_t dialogId() const { return id_; }
  // The first control with that number; null when there is none.
  QWidget* control(std::uint32_t id) const;
  template <class W>
  W* controlAs(std::uint32_t id) const {
    return qobject_cast<W*>(control(id));
  }

  void setControlText(std::uint32_t id, const QString& text);
  QString controlText(std::uint32_t id) const;
  // Places the dialog in the middle of the screen.
  void centreOnScreen();
  // A width across in the dialog table's units, in pixels of this dialog's font.
  int unitsAcross(int units) const;

 Q_SIGNALS:
  void buttonClicked(int id);

 private:
  void build();
  QWidget* makeControl(int kind, const QString& text, std::uint32_t id);

  std::uint32_t id_;
};

}  // namespace platform::ui
