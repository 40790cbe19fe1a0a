#include "platform/ui/LanguageDialog.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/MessageBox.h"

namespace platform::ui {

char AskLanguage(const QString& caption, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setWindowTitle(caption);
  dialog.setObjectName("id17000");
  auto* layout = new QVBoxLayout(&dialog);
  auto* group = new QButtonGroup(&dialog);
  const char letters[] = {'d', 'e', 'i'};
  const char* names[] = {"Deutsch", "English", "Italiano"};
  for (int i = 0; i < 3; ++i) {
    auto* button = new QRadioButton(QString::fromLatin1(names[i]), &dialog);
    button->setObjectName(QStringLiteral("language_%1").arg(QChar(letters[i])));
    group->addButton(button, i);
    layout->addWidget(button);
  }
  group->button(0)->setChecked(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (execModal(dialog) != QDialog::Accepted) return '\0';
  const int chosen = group->checkedId();
  return chosen < 0 ? '\0' : letters[chosen];
}

}  // namespace platform::ui
