#pragma once
// The combo box of a mask field: its entries are the control's combo entries
// in order; a user's choice reaches the view as CBN_SELCHANGE; Tab and Shift
// go to the view.

#include <QComboBox>

#include "masks/core/MaskRecords.h"
#include "masks/ui/MaskControlLink.h"

namespace masks::ui {

class CMaskComboBox : public QComboBox {
  Q_OBJECT
 public:
  CMaskComboBox(CMDDoc& doc, MaskControlHost& host, const ControlEintrag& control, QWidget* parent);

  const MaskControlLink& Link() const { return x_link; }

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showPopup() override;

 private:
  MaskControlLink x_link;
};

}  // namespace masks::ui
