#pragma once
// What the project says about the selected controller; changes nothing.

#include "platform/ui/ResourceDialog.h"

namespace brixel {
class CProjKonfig;
}

namespace brixel::ui {

class CSteuerungInfoDlg : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  explicit CSteuerungInfoDlg(const CProjKonfig& konfig, QWidget* parent = nullptr);
};

}  // namespace brixel::ui
