#pragma once
// Dialog 13008: the comparison report, one line per list entry, wide enough
// for the longest line.

#include <string>
#include <vector>

#include "platform/ui/ResourceDialog.h"

namespace curves::ui {

class CKurvenVergleichDlg : public platform::ui::ResourceDialog {
 public:
  CKurvenVergleichDlg(const QString& caption, const std::vector<std::string>& lines, int selection = 0,
                      QWidget* parent = nullptr);
};

}  // namespace curves::ui
