/*
 * Shows the current curve and the y axis of one recording window and writes edits straight into
 * them. Aktualisieren sets the window and fills the widgets; afterwards each handler looks up the
 * curve or axis again through window_, so no curve pointer is held between events. Fields are
 * written when editing finishes, while check boxes, radio buttons and the x axis list act on the
 * user's click. Input that is not a usable number is replaced by the stored value and reported.
 * With no window set, or after it has been destroyed, the handlers do nothing.
 */
#include "viewer/ui/TAufzeichnungseinstellungsForm.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "viewer/core/Kurven.h"
#include "viewer/ui/FactorSpinBox.h"
#include "viewer/ui/HelpContext.h"
#include "viewer/ui/KurvanaConstants.h"
#include "viewer/ui/KurvanaTexts.h"
#include "viewer/ui/TAnzeigeformatForm.h"
#include "viewer/ui/TKurvanaForm.h"
#include "viewer/ui/TLegendGrid.h"
#include "viewer/ui/TXYForm.h"
#include "viewer/ui/TZanXYGraph.h"

namespace viewer::ui {
namespace {

constexpr int kSettingsFormWidthPx = 209;
constexpr int kSettingsFormHeightPx = 335;
// Seven significant digits hide the rounding error left by taking the reciprocal of the factor
// twice.
constexpr int kGeneralDigits = 7;
constexpr int kFixedDecimals = 3;

// A number as the user writes it (the system's separator), or as a file does.
std::optional<double> readNumber(const QString& text) {
  bool ok = false;
  // The user's locale goes first because the same text can mean different numbers: with German
  // settings "1.500" is 1500, and "1,5" is 1.5. The C locale is tried only if that fails. An
  // infinite or NaN result counts as no number.
  double v = QLocale().toDouble(text.trimmed(), &ok);
  if (!ok) v = QLocale::c().toDouble(text.trimmed(), &ok);
  return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

QString general(double v) { return QLocale().toString(v, 'g', kGeneralDigits); }
QString fixed(double v) { return QLocale().toString(v, 'f', kFixedDecimals); }

QLineEdit* edit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

// The reference points into the chart, so an assignment changes the axis itself; the chart still
// needs update() to repaint.
platform::plot::PlotAxis& yAxis(TXYForm& window) { return window.Chart().axis(platform::plot::AxisId::Y); }

// The number of steps between the limits, rounded: 0 to 10 with step 2.5 gives 4. A step of 0 or
// less gives 0, which avoids the division.
int divisions(const platform::plot::PlotAxis& axis) {
  return axis.step > 0.0 ? static_cast<int>(std::nearbyint((axis.max - axis.min) / axis.step)) : 0;
}

}  // namespace

// The main window is the parent and so deletes this window; the format dialog is in turn a child
// of this one and is reused for each edit.
TAufzeichnungseinstellungsForm::TAufzeichnungseinstellungsForm(TKurvanaForm& main)
    : QDialog(&main, Qt::Tool | Qt::WindowStaysOnTopHint),
      main_(main),
      format_(new TAnzeigeformatForm(this)) {
  setObjectName(QStringLiteral("AufzeichnungseinstellungsForm"));
  setWindowTitle(Txt(kTxtAufzeichnungseinstellung));
  resize(kSettingsFormWidthPx, kSettingsFormHeightPx);
  auto* layout = new QVBoxLayout(this);
  auto* pages = new QTabWidget(this);
  pages->addTab(buildKurvePage(), Txt(kTxtKurve));
  pages->addTab(buildXPage(), Txt(kTxtXAchse));
  pages->addTab(buildYPage(), Txt(kTxtYAchse));
  SetHelpContext(*this, kHelpKurveneinstellung);
  // The help topics are looked up by tab index, so their array must follow the order of the addTab
  // calls above.
  for (int i = 0; i < pages->count(); ++i) SetHelpContext(*pages->widget(i), kHelpKurveneinstellungSeiten[i]);
  const auto showHelp = [this](int context) { main_.ShowHelp(context); };
  InstallContextHelp(*this, showHelp);
  // The display format dialog has no topic of its own: its owner's.
  InstallContextHelp(*format_, showHelp);
  layout->addWidget(pages);
  auto* close = new QPushButton(Txt(kTxtSchliessenKnopf), this);
  close->setObjectName(QStringLiteral("Button1"));
  // Without this, Enter on the focused button would press it.
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  layout->addWidget(close, 0, Qt::AlignHCenter);
}

TAufzeichnungseinstellungsForm::~TAufzeichnungseinstellungsForm() = default;

QWidget* TAufzeichnungseinstellungsForm::buildKurvePage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  name_ = new QLabel(page);
  name_->setObjectName(QStringLiteral("VariablennameLabel"));
  QFont bold = name_->font();
  bold.setBold(true);
  name_->setFont(bold);
  name_->setAlignment(Qt::AlignCenter);
  layout->addWidget(name_);
  auto* numberRow = new QHBoxLayout;
  numberRow->addWidget(new QLabel(Txt(kTxtKurveNummer), page));
  number_ = new QLabel(QStringLiteral("0"), page);
  number_->setObjectName(QStringLiteral("KurvennummerLabel"));
  numberRow->addWidget(number_);
  numberRow->addStretch();
  layout->addLayout(numberRow);
  auto* group = new QGroupBox(Txt(kTxtKurveneinstellungen), page);
  auto* form = new QFormLayout(group);
  offset_ = edit(group, "OffsetEdit");
  offset_->setToolTip(Txt(kTxtOffsetHint));
  connect(offset_, &QLineEdit::editingFinished, this, &TAufzeichnungseinstellungsForm::OffsetExit);
  form->addRow(Txt(kTxtOffset), offset_);
  faktor_ = new FactorSpinBox(group);
  faktor_->setObjectName(QStringLiteral("FaktorEdit"));
  faktor_->setToolTip(Txt(kTxtFaktorHint));
  faktor_->setFrame(true);
  // An arrow step takes effect at once through factorStepped; a typed factor waits for
  // editingFinished and goes through FaktorExit.
  faktor_->setOnStepped([this] { factorStepped(); });
  connect(faktor_, &QAbstractSpinBox::editingFinished, this, &TAufzeichnungseinstellungsForm::FaktorExit);
  form->addRow(Txt(kTxtFaktor), faktor_);
  auto* formatRow = new QHBoxLayout;
  anzeigeformat_ = edit(group, "AnzeigeformatEdit");
  anzeigeformat_->setReadOnly(true);
  formatRow->addWidget(anzeigeformat_);
  auto* formatButton = new QPushButton(QStringLiteral("..."), group);
  formatButton->setObjectName(QStringLiteral("AnzeigeformatButton"));
  formatButton->setToolTip(Txt(kTxtFormatHint));
  formatButton->setAutoDefault(false);
  connect(formatButton, &QPushButton::clicked, this,
          &TAufzeichnungseinstellungsForm::AnzeigeformatButtonClick);
  formatRow->addWidget(formatButton);
  form->addRow(Txt(kTxtFormat), formatRow);
  sichtbar_ = new QCheckBox(Txt(kTxtKurveEinblenden), group);
  sichtbar_->setObjectName(QStringLiteral("SichtbarCheckBox"));
  sichtbar_->setToolTip(Txt(kTxtKurveEinblendenHint));
  // clicked, unlike toggled, is not emitted by setChecked, so filling the box in Aktualisieren
  // writes nothing back to the curve.
  connect(sichtbar_, &QCheckBox::clicked, this, [this](bool on) {
    if (TKurve* k = current()) k->SetSichtbar(on);
  });
  form->addRow(sichtbar_);
  formel_ = edit(group, "FormelEdit");
  connect(formel_, &QLineEdit::editingFinished, this, &TAufzeichnungseinstellungsForm::FormelExit);
  form->addRow(Txt(kTxtAusdruck), formel_);
  layout->addWidget(group);
  layout->addStretch();
  return page;
}

QWidget* TAufzeichnungseinstellungsForm::buildXPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* group = new QGroupBox(Txt(kTxtWerteXAchse), page);
  auto* inner = new QVBoxLayout(group);
  xCurve_ = new QComboBox(group);
  xCurve_->setObjectName(QStringLiteral("EinstComboBox"));
  // Item 0 is the time and stands for curve index -1, so item 3 selects curve 2. activated reports
  // only the user's choice, so refilling the list does not change the chart.
  connect(xCurve_, &QComboBox::activated, this, [this](int item) {
    if (window_) window_->Chart().SetXCurve(item - 1);
  });
  inner->addWidget(xCurve_);
  layout->addWidget(group);
  layout->addStretch();
  return page;
}

QWidget* TAufzeichnungseinstellungsForm::buildYPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* radios = new QGroupBox(Txt(kTxtEinstellung), page);
  radios->setObjectName(QStringLiteral("YAchsEinstellungRadioGroup"));
  auto* radioLayout = new QVBoxLayout(radios);
  yMode_ = new QButtonGroup(this);
  // Id 0 is automatic and id 1 manual; the handler below and refreshYAxis both rely on these
  // numbers.
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(Txt(i == 0 ? kTxtAutomatisch : kTxtManuell), radios);
    yMode_->addButton(radio, i);
    radioLayout->addWidget(radio);
  }
  connect(yMode_, &QButtonGroup::idClicked, this, [this](int item) {
    if (!window_) return;
    yAxis(*window_).autoStep = item == 0;
    window_->Chart().update();
    refreshYAxis();
  });
  layout->addWidget(radios);
  manual_ = new QGroupBox(Txt(kTxtManuelleEinstellung), page);
  auto* form = new QFormLayout(manual_);
  yMax_ = edit(manual_, "ymaxedit");
  yMin_ = edit(manual_, "yminedit");
  ticks_ = edit(manual_, "tickEdit");
  connect(yMax_, &QLineEdit::editingFinished, this, [this] { YMinMaxExit(true); });
  connect(yMin_, &QLineEdit::editingFinished, this, [this] { YMinMaxExit(false); });
  connect(ticks_, &QLineEdit::editingFinished, this, &TAufzeichnungseinstellungsForm::TickExit);
  form->addRow(Txt(kTxtMaximum), yMax_);
  form->addRow(Txt(kTxtMinimum), yMin_);
  form->addRow(Txt(kTxtSkalierungen), ticks_);
  // Stays disabled until refreshYAxis finds an axis that is not set automatically.
  manual_->setEnabled(false);
  layout->addWidget(manual_);
  layout->addStretch();
  return page;
}

// Looked up anew on each call, because the window may have gone or another curve may have become
// current. The result can be null, and callers must test it.
TKurve* TAufzeichnungseinstellungsForm::current() const {
  if (!window_) return nullptr;
  const TKurven& set = window_->Chart().Kurven();
  return set.Kurve(set.AktuelleKurve());
}

// Must be called again whenever the window, its current curve or the axis changes, as nothing here
// watches them. A null window only detaches: the old texts stay, but edits no longer reach a
// curve.
void TAufzeichnungseinstellungsForm::Aktualisieren(TXYForm* window) {
  window_ = window;
  if (!window) return;
  const TKurven& set = window->Chart().Kurven();
  TKurve* k = current();
  name_->setText(k ? platform::ui::fromCp1252(k->Name()) : QString());
  number_->setText(QString::number(k ? k->Id() : 0));
  offset_->setText(k ? general(k->Offset()) : QString());
  // The field shows the reciprocal of the stored factor: a stored 0.25 appears as 4. A stored 0
  // has no reciprocal and is shown as 0.
  faktor_->setText(k && k->Faktor() != 0.0 ? general(1.0 / k->Faktor()) : QStringLiteral("0"));
  anzeigeformat_->setText(k ? platform::ui::fromCp1252(k->Anzeigeformat()) : QString());
  sichtbar_->setChecked(k && k->Sichtbar());
  formel_->setText(k ? platform::ui::fromCp1252(k->Formel()) : QString());
  // Only a computed curve has a formula to edit.
  formel_->setEnabled(k && k->Berechnet());
  xCurve_->clear();
  xCurve_->addItem(Txt(kTxtZeit));
  // With a single curve the list offers the time alone and is disabled.
  if (set.Anzahl() > 1) {
    for (int i = 0; i < set.Anzahl(); ++i) xCurve_->addItem(platform::ui::fromCp1252(set.Kurve(i)->Name()));
  }
  xCurve_->setEnabled(set.Anzahl() > 1);
  // Shifts the curve index by one for the time entry, the reverse of the step in buildXPage: -1
  // selects item 0.
  xCurve_->setCurrentIndex(window->Chart().GetXCurve() + 1);
  refreshYAxis();
}

void TAufzeichnungseinstellungsForm::refreshYAxis() {
  if (!window_) return;
  const platform::plot::PlotAxis& axis = yAxis(*window_);
  yMode_->button(axis.autoStep ? 0 : 1)->setChecked(true);
  manual_->setEnabled(!axis.autoStep);
  yMax_->setText(fixed(axis.max));
  yMin_->setText(fixed(axis.min));
  ticks_->setText(QString::number(divisions(axis)));
  // Marks the fields as untouched, since YMinMaxExit and TickExit act only on text the user has
  // changed.
  for (QLineEdit* e : {yMax_, yMin_, ticks_}) e->setModified(false);
}

void TAufzeichnungseinstellungsForm::error(int text) {
  platform::ui::messageBox(this, Txt(static_cast<TextId>(text)), platform::ui::Buttons::Ok,
                           platform::ui::Icon::Stop);
}

// Also runs when the field is left without a change; it then stores the number shown.
void TAufzeichnungseinstellungsForm::OffsetExit() {
  TKurve* k = current();
  if (!k) return;
  if (const auto v = readNumber(offset_->text())) {
    k->SetOffset(*v);
    return;
  }
  // The old value goes back before the message opens. The box can take the focus and so fire
  // editingFinished again, and the handler then finds a valid number.
  offset_->setText(general(k->Offset()));
  error(kTxtUngueltigerOffset);
}

void TAufzeichnungseinstellungsForm::FaktorExit() {
  TKurve* k = current();
  if (!k) return;
  const auto v = readNumber(faktor_->text());
  // Zero is refused because the curve stores the reciprocal: typing 4 stores 0.25.
  if (v && *v != 0.0) {
    k->SetFaktor(1.0 / *v);
    return;
  }
  faktor_->setText(k->Faktor() != 0.0 ? general(1.0 / k->Faktor()) : QStringLiteral("0"));
  error(kTxtUngueltigerFaktor);
}

// The arrows stepped the shown factor through the 1-2-5 sequence.
void TAufzeichnungseinstellungsForm::factorStepped() {
  // Unlike FaktorExit this gives no message and leaves the text alone; a value that cannot be used
  // is just not stored.
  TKurve* k = current();
  const auto v = readNumber(faktor_->text());
  if (k && v && *v != 0.0) k->SetFaktor(1.0 / *v);
}

void TAufzeichnungseinstellungsForm::FormelExit() {
  TKurve* k = current();
  if (!k || !k->Berechnet()) return;
  // An exception must not escape into Qt's event handling. It is reported here, and the text stays
  // in the field so the user can correct it.
  try {
    k->SetFormel(platform::ui::toCp1252(formel_->text()));
  } catch (const std::exception& e) {
    platform::ui::messageBox(
        this, Txt(kTxtBerechnenFehler) + QLatin1Char('\n') + platform::ui::fromCp1252(e.what()),
        platform::ui::Buttons::Ok, platform::ui::Icon::Stop);
  }
}

void TAufzeichnungseinstellungsForm::YMinMaxExit(bool maximum) {
  QLineEdit* field = maximum ? yMax_ : yMin_;
  // The fields show three decimals only. Without the test for a change, merely leaving a field
  // that shows 1.235 for a limit of 1.23456 would round the limit.
  if (!window_ || !field->isModified()) return;
  platform::plot::PlotAxis& axis = yAxis(*window_);
  if (const auto v = readNumber(field->text())) {
    (maximum ? axis.max : axis.min) = *v;
    window_->Chart().update();
  } else {
    field->setText(fixed(maximum ? axis.max : axis.min));
    error(kTxtUngueltigerWert);
  }
  field->setModified(false);
  // The step keeps its size when a limit moves, so the count changes: with step 2.5, raising the
  // maximum from 10 to 20 over a minimum of 0 turns 4 into 8.
  ticks_->setText(QString::number(divisions(axis)));
}

// The counterpart of YMinMaxExit: the limits stay and the step follows from the count.
void TAufzeichnungseinstellungsForm::TickExit() {
  if (!window_ || !ticks_->isModified()) return;
  platform::plot::PlotAxis& axis = yAxis(*window_);
  const auto d = readNumber(ticks_->text());
  if (d && *d != 0.0) {
    // The inverse of divisions(): 4 over the range 0 to 10 gives a step of 2.5.
    axis.step = (axis.max - axis.min) / *d;
    window_->Chart().update();
  } else {
    ticks_->setText(QString::number(divisions(axis)));
    error(kTxtUngueltigerWert);
  }
  ticks_->setModified(false);
}

void TAufzeichnungseinstellungsForm::AnzeigeformatButtonClick() {
  if (!current()) return;
  const QString before = anzeigeformat_->text();
  // The dialog object is reused, so it is loaded anew each time, which also drops whatever a
  // cancelled edit left in it.
  format_->FormatSetzen(before);
  if (platform::ui::execModal(*format_) != QDialog::Accepted) return;
  const QString after = format_->FormatLesen();
  // The window may have closed while the dialog was open.
  TKurve* k = current();
  // An unchanged code is not written, which spares the curves a regrouping and new colours.
  if (!k || after == before) return;
  anzeigeformat_->setText(after);
  // The set is fetched before the format changes, because k may be gone afterwards and must not be
  // used to reach it.
  TKurven& set = window_->Chart().Kurven();
  k->SetAnzeigeformat(platform::ui::toCp1252(after));  // may regroup bit curves and free k
  main_.AssignColours(set, -1);
}

void TAufzeichnungseinstellungsForm::closeEvent(QCloseEvent* event) {
  // Keeps the main window's action in step with the window, whether the button, Escape or the
  // title bar closed it.
  if (QAction* action = main_.Action("AufzeichnungseinstellungAnzeigenAction")) action->setChecked(false);
  QDialog::closeEvent(event);
}

void TAufzeichnungseinstellungsForm::keyPressEvent(QKeyEvent* event) {
  // Goes through close() so that closeEvent unticks the action, instead of leaving the key to
  // QDialog, which would call reject().
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  // Enter leaves the field (its handler runs), it does not end the window.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(event);
}

}  // namespace viewer::ui
