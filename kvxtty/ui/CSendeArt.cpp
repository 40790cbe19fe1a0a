/*
 * Offers the two targets of an S-record transfer as radio buttons and reports the choice as a
 * number through Kind. The caller reads Kind after the dialog has closed, as the buttons keep
 * their state.
 */
#include "kvxtty/ui/CSendeArt.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "kvxtty/ui/SmallDialogs.h"
#include "kvxtty/ui/KvxttyUiConstants.h"

namespace kvxtty::ui {

namespace {
constexpr std::uint32_t kRamId = 1005;
constexpr std::uint32_t kFlashId = 1006;
constexpr std::uint32_t kGroupId = 1008;
}  // namespace

CSendeArt::CSendeArt(QWidget* parent) : ResourceDialog(kSendeArtDialogId, parent) {
  setObjectName("CSendeArt");
  setWindowTitle("Send S Record");
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(this);
  group->setObjectName(QStringLiteral("id%1").arg(kGroupId));
  auto* inner = new QVBoxLayout(group);
  // Both buttons have the group box as parent, which makes them exclude each other.
  ram_ = new QRadioButton("LO Send to RAM", group);
  ram_->setObjectName(QStringLiteral("id%1").arg(kRamId));
  flash_ = new QRadioButton("LF Send to flash", group);
  flash_->setObjectName(QStringLiteral("id%1").arg(kFlashId));
  // With one button checked from the start, OK cannot be pressed without a choice.
  ram_->setChecked(true);
  inner->addWidget(ram_);
  inner->addWidget(flash_);
  layout->addWidget(group);
  AddOkCancel(*this, *layout);
  // Wide enough for the window manager to show the whole caption.
  setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) * 2);
}

int CSendeArt::Kind() const { return flash_->isChecked() ? 1 : 0; }

}  // namespace kvxtty::ui
