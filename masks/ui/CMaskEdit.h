#pragma once
// The edit of a mask field (kinds EDIT, HEXEDIT and BINEDIT): Enter commits
// the typed value to the document, Escape reverts it, leaving the field
// commits it too; Tab and Shift go to the view. Its text is red while it
// holds a value not yet taken.

#include <QLineEdit>

#include "masks/core/MaskRecords.h"
#include "masks/ui/MaskControlLink.h"

namespace masks::ui {

class CMaskEdit : public QLineEdit {
  Q_OBJECT
 public:
  CMaskEdit(CMDDoc& doc, MaskControlHost& host, const ControlEintrag& control, QWidget* parent);

  const MaskControlLink& Link() const { return x_link; }
  // As EM_SETMODIFY: the red text follows.
  void SetModifiedMark(bool modified);
  bool TextColourIsModified() const { return x_red; }

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void ApplyStyle(std::uint32_t style, std::uint32_t exStyle);
  void UpdateColour();

  MaskControlLink x_link;
  std::uint32_t x_style = 0;
  bool x_red = false;
};

}  // namespace masks::ui
