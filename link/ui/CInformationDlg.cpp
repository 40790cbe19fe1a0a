/*
 * Shows an identification as plain text in a read-only field. The constructor puts the field in
 * place, and ShowIdentification then builds the text, fills the field and blocks until the dialog
 * is closed.
 */
#include "link/ui/CInformationDlg.h"

#include <QTextEdit>

#include "link/core/InformationText.h"
#include "platform/ui/DialogHelp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"

namespace ctrllink::ui {

namespace {
constexpr int kTwipsPerInch = 1440;
}  // namespace

// The dialog table reserves the field's place; the rich text field itself
// is made here, where its tab stop can be set.
CInformationDlg::CInformationDlg(QWidget* parent) : ResourceDialog(kInformationDialogId, parent) {
  platform::ui::installDialogHelp(*this, {"", platform::ui::kDialogHelpBase + kInformationDialogId, true});
  QWidget* place = control(kInformationFieldId);
  auto* field = new QTextEdit(this);
  // Takes over the placeholder's name so that ShowIdentification finds the field by its id; the
  // placeholder is deleted at once so that two widgets don't share that name.
  field->setObjectName(platform::ui::controlName(kInformationFieldId));
  if (place != nullptr) {
    field->setGeometry(place->geometry());
    delete place;
  } else {
    field->setGeometry(10, 10, 360, 200);
    resize(380, 220);
  }
  field->setReadOnly(true);
}

void CInformationDlg::ShowIdentification(const std::string& identification, const std::string& textFile) {
  text_ = InformationText(identification, textFile);
  if (auto* field = controlAs<QTextEdit>(kInformationFieldId)) {
    // Converts twips to pixels: at 96 dpi, 3000 * 96 / 1440 = 200.
    field->setTabStopDistance(static_cast<double>(kInformationTabTwips) * field->logicalDpiX() /
                              kTwipsPerInch);
    QString shown = platform::ui::fromCp1252(text_);
    // Only the shown copy changes; DisplayText keeps the line ends as built.
    shown.replace("\r\n", "\n");
    field->setPlainText(shown);
    field->setReadOnly(true);
  }
  centreOnScreen();
  platform::ui::execModal(*this);
}

}  // namespace ctrllink::ui
