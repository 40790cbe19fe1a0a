#pragma once
// Dialog 13001: the point editor. Each button acts on the document at once
// (PointEditor) and the view refills its chart.

#include <functional>

#include "curves/core/PointEditor.h"
#include "platform/ui/ResourceDialog.h"

namespace curves::ui {

class CKurvenPunktDlg : public platform::ui::ResourceDialog {
 public:
  // `changed` runs after every change of the document.
  CKurvenPunktDlg(CKUDoc& doc, std::function<void()> changed, QWidget* parent = nullptr);

 private:
  void onButton(int id);
  void showValues();
  double fieldValue(std::uint32_t id, double fallback) const;

  PointEditor x_editor;
  std::function<void()> x_changed;
};

}  // namespace curves::ui
