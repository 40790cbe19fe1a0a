#pragma once
// The button of a mask: its type (style & 0xF) makes it a push button, a
// check box, a radio button or a group box. A click, Space or Enter reaches
// the view as BN_CLICKED; Tab and Shift go to the view. Its check state is
// the view's to set from the check conditions.

#include <QWidget>

#include "masks/core/MaskRecords.h"
#include "masks/ui/MaskControlLink.h"

class QAbstractButton;

namespace masks::ui {

class CMaskButton : public QWidget {
  Q_OBJECT
 public:
  enum class Kind { Push, Check, Radio, Group };

  CMaskButton(CMDDoc& doc, MaskControlHost& host, const ControlEintrag& control, QWidget* parent);

  static Kind KindOf(std::uint32_t style);
  Kind GetKind() const { return x_kind; }
  const MaskControlLink& Link() const { return x_link; }
  void SetCheck(bool on);
  bool GetCheck() const;
  QWidget* Inner() const { return x_inner; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  MaskControlLink x_link;
  Kind x_kind;
  QWidget* x_inner = nullptr;
  QAbstractButton* x_button = nullptr;
};

}  // namespace masks::ui
