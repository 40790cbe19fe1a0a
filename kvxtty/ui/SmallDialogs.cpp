/*
 * Adds labels, edits and the OK/Cancel row to a dialog that the caller is building, and fetches
 * its texts. Controls get the dialog as parent, so Qt deletes them with it, and they appear in the
 * order of the calls.
 */
#include "kvxtty/ui/SmallDialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "kvxtty/core/TerminalTexts.h"

namespace kvxtty::ui {

namespace {
constexpr std::uint32_t kIdOk = 1;
constexpr std::uint32_t kIdCancel = 2;
}  // namespace

// The caller gets the edit to fill and read it, but does not own it. The label above it gets no
// object name.
QLineEdit* AddLabelledEdit(QDialog& dialog, QVBoxLayout& layout, std::uint32_t id, const QString& label) {
  layout.addWidget(new QLabel(label, &dialog));
  auto* edit = new QLineEdit(&dialog);
  edit->setObjectName(QStringLiteral("id%1").arg(id));
  layout.addWidget(edit);
  return edit;
}

void AddLabel(QDialog& dialog, QVBoxLayout& layout, std::uint32_t id, const QString& text) {
  auto* label = new QLabel(text, &dialog);
  label->setObjectName(QStringLiteral("id%1").arg(id));
  layout.addWidget(label);
}

void AddOkCancel(QDialog& dialog, QVBoxLayout& layout) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("id%1").arg(kIdOk));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("id%1").arg(kIdCancel));
  // QDialog::accept is virtual, so a dialog that overrides it, as CSetTabulator does, has its own
  // check run on OK.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout.addWidget(buttons);
}

QString Text(int id) { return QString::fromStdString(TerminalText(id)); }

}  // namespace kvxtty::ui
