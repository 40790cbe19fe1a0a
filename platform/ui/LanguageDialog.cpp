/*
 * Builds a modal dialog from texts in the code alone, runs it through execModal, so that an
 * installed modal hook can answer it, and turns the list entry into a one-letter code.
 */
#include "platform/ui/LanguageDialog.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/Centring.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"

namespace platform::ui {

namespace {
constexpr std::uint32_t kLanguageDialogId = 17000;
constexpr std::uint32_t kListId = 17001;
}  // namespace

char AskLanguage(const QString& caption, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setWindowTitle(caption);
  dialog.setObjectName(controlName(kLanguageDialogId));
  auto* layout = new QVBoxLayout(&dialog);
  for (const char* prompt : {"Bitte w\u00e4hlen Sie die gew\u00fcnschte Sprache.",
                             "Please select the language you wish.", "Scegliere la lingua desiderata."})
    layout->addWidget(new QLabel(QString::fromUtf8(prompt), &dialog));
  auto* list = new QComboBox(&dialog);
  list->setObjectName(controlName(kListId));
  list->addItems({"deutsch", "english", "italiano"});
  layout->addWidget(list);
  auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  layout->addWidget(ok);
  dialog.adjustSize();
  centreOnScreen(dialog);
  // The result is ignored: accepted or rejected, the list keeps its current entry, and it is read
  // while the dialog still exists.
  execModal(dialog);
  const QString chosen = list->currentText();
  // The letter is the entry's first character, "english" giving 'e', so entries need different
  // first letters.
  return chosen.isEmpty() ? 'd' : chosen.at(0).toLatin1();
}

}  // namespace platform::ui
