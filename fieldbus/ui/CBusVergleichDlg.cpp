/*
 * Builds the comparison by swapping two placeholder controls of the dialog resource for read-only
 * text views and filling each with one table's text. The views take over the placeholders' names,
 * which is how textView finds them again by control id.
 */
#include "fieldbus/ui/CBusVergleichDlg.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPlainTextEdit>

#include "fieldbus/ui/FieldbusUiConstants.h"
#include "platform/ui/UiText.h"

namespace fieldbus::ui {

QFont TableFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(kFontPixelHeight);
  return font;
}

QPlainTextEdit* ReplaceByTextView(platform::ui::ResourceDialog& dialog, std::uint32_t id, int tabStopTwips) {
  auto* view = new QPlainTextEdit(&dialog);
  view->setReadOnly(true);
  view->setLineWrapMode(QPlainTextEdit::NoWrap);
  view->setFont(TableFont());
  const double dpi = view->logicalDpiX();
  // Twips become pixels: 1400 twips at 96 dpi give 1400 * 96 / 1440, about 93.3. The double dpi
  // keeps the fraction.
  view->setTabStopDistance(tabStopTwips * dpi / kTwipsPerInch);
  if (QWidget* placeholder = dialog.control(id)) {
    view->setGeometry(placeholder->geometry());
    // Gives up the name before the view takes it, so that the two do not share it.
    placeholder->setObjectName({});
    placeholder->hide();
  }
  view->setObjectName(platform::ui::controlName(id));
  return view;
}

CBusVergleichDlg::CBusVergleichDlg(const std::string& documentText, const std::string& controllerText,
                                   QWidget* parent)
    : ResourceDialog(BmDlg::kComparison, parent) {
  ReplaceByTextView(*this, BmCtl::kDocumentText, kCompareTabStopTwips)
      ->setPlainText(platform::ui::fromCp1252(documentText));
  ReplaceByTextView(*this, BmCtl::kControllerText, kCompareTabStopTwips)
      ->setPlainText(platform::ui::fromCp1252(controllerText));
  connect(this, &ResourceDialog::buttonClicked, this, [this](int id) {
    if (id == static_cast<int>(BmCtl::kCloseComparison)) reject();
  });
  centreOnScreen();
}

// Gives null for an id whose control was not replaced by a text view.
QPlainTextEdit* CBusVergleichDlg::textView(std::uint32_t id) const {
  return findChild<QPlainTextEdit*>(platform::ui::controlName(id));
}

}  // namespace fieldbus::ui
