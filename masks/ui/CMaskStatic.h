#pragma once
// The static text of a mask: a label with the alignment, word wrap and frame
// its SS_ style asks for, on the window's colour.

#include <QLabel>

#include "masks/core/MaskRecords.h"

namespace masks::ui {

class CMaskStatic : public QLabel {
  Q_OBJECT
 public:
  CMaskStatic(const ControlEintrag& control, QWidget* parent);
};

}  // namespace masks::ui
