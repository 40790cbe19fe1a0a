/*
 * Shows the progress of a transfer in a bar and a line of text, driven through the
 * TransferProgress interface. Begin resets the caption, text and range, StepIt moves the bar by
 * the step that Begin stored, and End only hides the window, so that the same object serves the
 * next transfer.
 */
#include "kvxtty/ui/CSendeBinaereDaten.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

#include "kvxtty/core/TerminalTexts.h"
#include "kvxtty/ui/SmallDialogs.h"
#include "kvxtty/ui/KvxttyUiConstants.h"

namespace kvxtty::ui {

namespace {
constexpr std::uint32_t kBarId = 1012;
constexpr std::uint32_t kTextId = 1000;
constexpr int kInitialMaximum = 20;

// The bar counts in int, so larger sizes are cut to INT_MAX before the cast.
int clamped(std::size_t value) { return static_cast<int>(std::min<std::size_t>(value, INT_MAX)); }
}  // namespace

CSendeBinaereDaten::CSendeBinaereDaten(int languageOffset, QWidget* parent)
    : ResourceDialog(kSendeBinaereDatenDialogId, parent), languageOffset_(languageOffset) {
  setObjectName("CSendeBinaereDaten");
  setWindowTitle(Text(TextId::kProgressCaption + languageOffset));
  auto* layout = new QVBoxLayout(this);
  text_ = new QLabel(Text(TextId::kProgressText + languageOffset), this);
  text_->setObjectName(QStringLiteral("id%1").arg(kTextId));
  bar_ = new QProgressBar(this);
  bar_->setObjectName(QStringLiteral("id%1").arg(kBarId));
  bar_->setRange(1, kInitialMaximum);
  bar_->setValue(1);
  layout->addWidget(text_);
  layout->addWidget(bar_);
}

void CSendeBinaereDaten::Begin(std::size_t lowest, std::size_t highest, std::size_t step) {
  setWindowTitle(Text(TextId::kProgressCaption + languageOffset_));
  text_->setText(Text(TextId::kProgressText + languageOffset_));
  // The upper end is never below the lower one: 5 to 3 becomes 5 to 5.
  bar_->setRange(clamped(lowest), std::max(clamped(lowest), clamped(highest)));
  bar_->setValue(clamped(lowest));
  // A step of 0 is raised to 1, so that StepIt still moves the bar.
  step_ = std::max(1, clamped(step));
  if (!hidden_) show();
}

void CSendeBinaereDaten::SetText(const std::string& text) { text_->setText(QString::fromStdString(text)); }

void CSendeBinaereDaten::SetTextId(int id) { text_->setText(Text(id)); }

// Past the end it starts again, as a progress control does.
void CSendeBinaereDaten::StepIt() {
  // With the range 1 to 20 and a step of 5 the bar shows 1, 6, 11, 16 and then 1 again, since 21
  // is past the end.
  const int next = bar_->value() + step_;
  bar_->setValue(next > bar_->maximum() ? bar_->minimum() : next);
}

void CSendeBinaereDaten::End() { hide(); }

int CSendeBinaereDaten::Value() const { return bar_->value(); }
int CSendeBinaereDaten::Maximum() const { return bar_->maximum(); }
QString CSendeBinaereDaten::Label() const { return text_->text(); }

}  // namespace kvxtty::ui
