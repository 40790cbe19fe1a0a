/*
 * Edits the tab width as text and takes it over only when OK finds a valid number. Until then
 * characters_ holds the value given to the constructor, so Characters returns the old width after
 * a cancel.
 */
#include "kvxtty/ui/CSetTabulator.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "kvxtty/ui/SmallDialogs.h"
#include "platform/ui/MessageBox.h"
#include "kvxtty/ui/KvxttyUiConstants.h"

namespace kvxtty::ui {

namespace {
constexpr std::uint32_t kWidthId = 1000;
constexpr int kFewest = 1;
constexpr int kMost = 10;
}  // namespace

CSetTabulator::CSetTabulator(int characters, QWidget* parent)
    : ResourceDialog(kSetTabulatorDialogId, parent), characters_(characters) {
  setObjectName("CSetTabulator");
  setWindowTitle("Tab settings");
  auto* layout = new QVBoxLayout(this);
  edit_ = AddLabelledEdit(*this, *layout, kWidthId, QString());
  edit_->setText(QString::number(characters));
  AddOkCancel(*this, *layout);
}

void CSetTabulator::accept() {
  bool ok = false;
  const int value = edit_->text().toInt(&ok);
  // An empty or non-numeric text clears ok. Returning without calling the base accept keeps the
  // dialog open for another try: 0 and 11 are refused, 1 and 10 pass.
  if (!ok || value < kFewest || value > kMost) {
    platform::ui::messageBox(this,
                             QStringLiteral("Please enter a number from %1 to %2.").arg(kFewest).arg(kMost));
    return;
  }
  characters_ = value;
  ResourceDialog::accept();
}

}  // namespace kvxtty::ui
