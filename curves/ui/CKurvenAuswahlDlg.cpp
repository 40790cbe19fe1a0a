/*
 * Fills a combo box with the curves that qualify and translates the chosen list position back into
 * a curve index through x_index. Both lists grow together, so position k in the combo always
 * belongs to x_index[k].
 */
#include "curves/ui/CKurvenAuswahlDlg.h"

#include <QComboBox>

#include "curves/core/CKUDoc.h"
#include "curves/core/CurveConstants.h"
#include "curves/ui/CurveUiConstants.h"
#include "platform/ui/UiText.h"

namespace curves::ui {

CKurvenAuswahlDlg::CKurvenAuswahlDlg(const CKUDoc& doc, int mode, int preset, QWidget* parent)
    : ResourceDialog(13003, parent), x_chosen(preset) {
  auto* combo = controlAs<QComboBox>(KuCtl::kCurveCombo);
  if (!combo) return;
  combo->clear();
  for (int i = 0; i < doc.MaxKurvenAnzahl(); ++i) {
    const bool listed = mode == 0 ? doc.IsActive(i) == 1 : doc.IsActiveWithPoints(i) == 1;
    if (!listed) continue;
    x_index.push_back(i);
    combo->addItem(platform::ui::resString(KuText::kKurve) + QString::number(i + 1));
  }
  // With curves 0, 2 and 5 listed, preset 2 selects position 1; preset 4 is not listed, so
  // position 0 and curve 0 are taken. x_chosen is set by hand because the signal is connected only
  // afterwards.
  if (!x_index.empty()) {
    // Preset to the current curve when it is listed.
    int at = 0;
    for (std::size_t k = 0; k < x_index.size(); ++k)
      if (x_index[k] == preset) at = static_cast<int>(k);
    combo->setCurrentIndex(at);
    x_chosen = x_index[static_cast<std::size_t>(at)];
  }
  connect(combo, &QComboBox::currentIndexChanged, this, [this](int pos) {
    if (pos >= 0 && pos < static_cast<int>(x_index.size())) x_chosen = x_index[static_cast<std::size_t>(pos)];
  });
  centreOnScreen();
}

}  // namespace curves::ui
