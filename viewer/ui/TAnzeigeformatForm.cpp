/*
 * Edits a display format as a set of widgets and turns it back into a code. The radio button
 * chosen decides which page of the stack is shown, and the three integer choices share one page.
 * FormatSetzen has the core function of the same name split a code into FormatFields and spreads
 * these over the widgets; FormatLesen gathers them again and has the core build the code. No radio
 * button is checked after construction, so FormatSetzen has to run before the dialog is shown or
 * read.
 */
#include "viewer/ui/TAnzeigeformatForm.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "viewer/ui/KurvanaTexts.h"
#include "viewer/ui/TBinaryEdit.h"

namespace viewer::ui {
namespace {

constexpr int kFormatFormWidthPx = 501;
constexpr int kFormatFormHeightPx = 252;
constexpr int kStartBits = 32;
// Pages of the stack, in the order they are added.
enum Page { kPageBinaer = 0, kPageGleitkomma = 1, kPageGanzzahl = 2 };
// One check box for each bit of a 32-bit value, in the "BB" form that TBinaryEdit lays out.
const char* const kAllBits =
    "BB0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31";

QLineEdit* twoDigits(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setMaxLength(2);
  // Blanks pass as well as digits, so an empty field, "5" and " 5" are all accepted.
  edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,2}")), edit));
  return edit;
}

}  // namespace

TAnzeigeformatForm::TAnzeigeformatForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AnzeigeformatForm"));
  setWindowTitle(Txt(kTxtAnzeigeformat));
  resize(kFormatFormWidthPx, kFormatFormHeightPx);
  auto* layout = new QHBoxLayout(this);
  auto* group = new QGroupBox(Txt(kTxtAnzeigeformat), this);
  group->setObjectName(QStringLiteral("AnzeigeformatRadioGroup"));
  auto* radios = new QVBoxLayout(group);
  choices_ = new QButtonGroup(this);
  // The position in this array becomes the button id, and that id is cast to and from
  // FormatChoice. The order must therefore match that enum, with the integer formats first.
  const TextId names[] = {kTxtVorzeichenDezimal, kTxtVorzeichenlosDezimal, kTxtHexadezimal, kTxtBinaerzahl,
                          kTxtGleitkommazahl};
  for (int i = 0; i < 5; ++i) {
    auto* radio = new QRadioButton(Txt(names[i]), group);
    radio->setObjectName(QStringLiteral("Auswahl%1").arg(i));
    choices_->addButton(radio, i);
    radios->addWidget(radio);
  }
  // idClicked comes only from the user's clicks, not from setChecked, which is why FormatSetzen
  // calls choiceClicked itself.
  connect(choices_, &QButtonGroup::idClicked, this, &TAnzeigeformatForm::choiceClicked);
  layout->addWidget(group);
  auto* right = new QVBoxLayout;
  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("AnzeigeformatPageControl"));
  // The pages are built without a parent; addWidget hands them to the stack, which then owns them.
  pages_->addWidget(buildBinaerPage());
  pages_->addWidget(buildGleitkommaPage());
  pages_->addWidget(buildGanzzahlPage());
  right->addWidget(pages_);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(Txt(kTxtOkKnopf), QDialogButtonBox::AcceptRole)
      ->setObjectName(QStringLiteral("Button1"));
  buttons->addButton(Txt(kTxtAbbrechen), QDialogButtonBox::RejectRole)
      ->setObjectName(QStringLiteral("Button2"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  right->addWidget(buttons);
  layout->addLayout(right);
}

QWidget* TAnzeigeformatForm::buildBinaerPage() {
  auto* page = new QGroupBox(Txt(kTxtBinaerzahl));
  page->setObjectName(QStringLiteral("BinaerzahlTabSheet"));
  auto* layout = new QVBoxLayout(page);
  binary_ = new TBinaryEdit(page);
  binary_->setObjectName(QStringLiteral("BinaerBinaryEdit"));
  // The format must be set before any value: SetWert does nothing while the edit has no format.
  binary_->SetFormat(QString::fromLatin1(kAllBits));
  layout->addWidget(binary_);
  return page;
}

QWidget* TAnzeigeformatForm::buildGleitkommaPage() {
  auto* page = new QGroupBox(Txt(kTxtGleitkommazahl));
  page->setObjectName(QStringLiteral("GleitkommazahlTabSheet"));
  auto* form = new QFormLayout(page);
  vorkomma_ = twoDigits(page, "GleitkommeVKMaskEdit");
  nachkomma_ = twoDigits(page, "GleitkommeNKMaskEdit");
  form->addRow(Txt(kTxtVorkommastellen), vorkomma_);
  form->addRow(Txt(kTxtNachkommastellen), nachkomma_);
  return page;
}

QWidget* TAnzeigeformatForm::buildGanzzahlPage() {
  auto* page = new QGroupBox(Txt(kTxtGanzzahl));
  page->setObjectName(QStringLiteral("GanzzahlTabSheet"));
  auto* form = new QFormLayout(page);
  size_ = new QComboBox(page);
  size_->setObjectName(QStringLiteral("GanzzahlLaengeComboBox"));
  size_->addItems({QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("1")});
  startBit_ = new QComboBox(page);
  startBit_->setObjectName(QStringLiteral("StartBitComboBox"));
  for (int b = 0; b < kStartBits; ++b) startBit_->addItem(QString::number(b));
  form->addRow(Txt(kTxtGroesseInBytes), size_);
  form->addRow(Txt(kTxtStartbit), startBit_);
  return page;
}

// Ids up to Hex are the integer formats and lead to the integer page; of the other two, Binary has
// its own page and the last one gets the floating point page.
void TAnzeigeformatForm::choiceClicked(int choice) {
  if (choice <= static_cast<int>(FormatChoice::Hex)) {
    // An index below 0 means nothing is selected. The first entries, 4 bytes and start bit 0, step
    // in so that FormatLesen does not read an empty text.
    if (size_->currentIndex() < 0) size_->setCurrentIndex(0);
    if (startBit_->currentIndex() < 0) startBit_->setCurrentIndex(0);
    pages_->setCurrentIndex(kPageGanzzahl);
  } else {
    pages_->setCurrentIndex(choice == static_cast<int>(FormatChoice::Binary) ? kPageBinaer : kPageGleitkomma);
  }
}

void TAnzeigeformatForm::FormatSetzen(const QString& code) {
  bool valid = true;
  // The qualified name is needed: inside the class, plain FormatSetzen would find this method and
  // not the core function.
  const FormatFields f = viewer::FormatSetzen(platform::ui::toCp1252(code), valid);
  // The message does not end the method: the fields are still filled from f, so the dialog opens
  // in a usable state.
  if (!valid) platform::ui::messageBox(this, Txt(kTxtFormatFehler));
  binary_->SetWert(f.bits);
  vorkomma_->setText(QString::fromStdString(f.vorkomma));
  nachkomma_->setText(QString::fromStdString(f.nachkomma));
  // These boxes are not editable, so a text that matches no entry leaves the selection as it was.
  size_->setCurrentText(QString::fromStdString(f.size));
  startBit_->setCurrentText(QString::fromStdString(f.startBit));
  const int choice = static_cast<int>(f.choice);
  choices_->button(choice)->setChecked(true);
  choiceClicked(choice);
}

// Reads the widgets of all pages, including those not shown, and passes the choice along with
// them. checkedId is -1 while no button is checked, which is no FormatChoice.
QString TAnzeigeformatForm::FormatLesen() const {
  FormatFields f;
  f.choice = static_cast<FormatChoice>(choices_->checkedId());
  f.bits = binary_->Wert();
  f.vorkomma = vorkomma_->text().toStdString();
  f.nachkomma = nachkomma_->text().toStdString();
  f.size = size_->currentText().toStdString();
  f.startBit = startBit_->currentText().toStdString();
  return QString::fromStdString(viewer::FormatLesen(f));
}

}  // namespace viewer::ui
