/*
 * Fills the label and value fields from the given rows, hides the fields left over and shrinks the
 * dialog by their height before centring it. The fields lie in pairs, so field i belongs to row i
 * / 2.
 */
#include "masks/ui/CMDParamInfoDlg.h"

#include "masks/ui/MaskUiIds.h"
#include "platform/ui/UiText.h"

namespace masks::ui {

CMDParamInfoDlg::CMDParamInfoDlg(const ParamInfo& info, QWidget* parent)
    : ResourceDialog(ids::kParamInfoDialog, parent) {
  using platform::ui::fromCp1252;
  setControlText(ids::kInfoHeading, fromCp1252(info.heading));
  // Rows beyond the available field pairs are dropped; 3 rows give 6 shown fields.
  const std::size_t shown = std::min(info.rows.size() * 2, std::size(ids::kInfoFields));
  for (std::size_t i = 0; i < std::size(ids::kInfoFields); ++i) {
    QWidget* field = control(ids::kInfoFields[i]);
    if (!field) continue;
    field->setVisible(i < shown);
    if (i < shown) {
      const auto& row = info.rows[i / 2];
      setControlText(ids::kInfoFields[i], fromCp1252(i % 2 == 0 ? row.first : row.second));
    }
  }
  // Rows left out shorten the dialog, the OK button moves up with them.
  QWidget* first = control(ids::kInfoFields[0]);
  QWidget* second = control(ids::kInfoFields[2]);
  QWidget* ok = control(1);
  const int rows = static_cast<int>(shown / 2);
  if (first && second && ok && rows < 5) {
    // Fields 0 and 2 start neighbouring rows, so their distance is one row's height: 3 rows at 20
    // pixels cut 40.
    const int rowHeight = second->y() - first->y();
    const int cut = (5 - rows) * rowHeight;
    ok->move(ok->x(), ok->y() - cut);
    setFixedSize(width(), height() - cut);
  }
  centreOnScreen();
}

}  // namespace masks::ui
