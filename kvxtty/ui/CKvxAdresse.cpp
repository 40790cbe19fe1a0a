/*
 * Edits one station number, starting from the value passed in, and takes the new one over only
 * when it is a whole number in range.
 */
#include "kvxtty/ui/CKvxAdresse.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "kvxtty/ui/SmallDialogs.h"
#include "platform/ui/MessageBox.h"
#include "kvxtty/ui/KvxttyUiConstants.h"

namespace kvxtty::ui {

namespace {
constexpr std::uint32_t kAddressId = 1000;
constexpr int kLowest = 0;
constexpr int kHighest = 126;
}  // namespace

CKvxAdresse::CKvxAdresse(int station, QWidget* parent)
    : ResourceDialog(kKvxAdresseDialogId, parent), station_(station) {
  setObjectName("CKvxAdresse");
  auto* layout = new QVBoxLayout(this);
  edit_ = AddLabelledEdit(*this, *layout, kAddressId, "KVX address");
  edit_->setText(QString::number(station));
  AddOkCancel(*this, *layout);
}

void CKvxAdresse::accept() {
  bool ok = false;
  // Blanks around the number are allowed. Empty text or "12a" leaves ok false, and 127 parses but
  // fails the range test.
  const int value = edit_->text().trimmed().toInt(&ok);
  if (!ok || value < kLowest || value > kHighest) {
    platform::ui::messageBox(
        this, QStringLiteral("Please enter a number from %1 to %2.").arg(kLowest).arg(kHighest));
    return;
  }
  // After a cancel, Station still returns the number given to the constructor.
  station_ = value;
  ResourceDialog::accept();
}

}  // namespace kvxtty::ui
