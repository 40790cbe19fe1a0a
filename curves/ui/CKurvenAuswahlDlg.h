#pragma once
// Dialog 13003: choose a curve. Mode 0 lists every active curve, mode 1 the
// active curves with more than one point; the chosen index stays the
// caller's when none qualifies.

#include <vector>

#include "platform/ui/ResourceDialog.h"

namespace curves {
class CKUDoc;
}

namespace curves::ui {

class CKurvenAuswahlDlg : public platform::ui::ResourceDialog {
 public:
  CKurvenAuswahlDlg(const CKUDoc& doc, int mode, int preset, QWidget* parent = nullptr);
  int chosen() const { return x_chosen; }

 private:
  int x_chosen;
  std::vector<int> x_index;  // list position -> curve
};

}  // namespace curves::ui
