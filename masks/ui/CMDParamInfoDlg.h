#pragma once
// The parameter information dialog (1001): why an entered value was refused,
// as a heading and label/value rows; the rows not given stay hidden and the
// dialog is shortened by them.

#include "masks/core/MDocUi.h"
#include "platform/ui/ResourceDialog.h"

namespace masks::ui {

class CMDParamInfoDlg : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  CMDParamInfoDlg(const ParamInfo& info, QWidget* parent = nullptr);
};

}  // namespace masks::ui
