/*
 * Builds the settings dialog page by page and ties its controls to the stored settings. The
 * constructor makes the pages first and calls load() last, because load() puts stored values into
 * controls that must already exist. A changed check box goes through optionChanged(), which writes
 * the option, adjusts dependent controls and hands it on to applyToCharts(). Curve colours take
 * their own path from pickColour() to ChangeCurveColour(), and file links are handled by
 * loadLinks() and associationClicked(). Setting a value can fire a signal, so the order of setting
 * values and connecting handlers matters.
 */
#include "viewer/ui/TEinstellungForm.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/ui/MessageBox.h"
#include "viewer/core/Kurven.h"
#include "viewer/ui/Colours.h"
#include "viewer/ui/FileAssociation.h"
#include "viewer/ui/HelpContext.h"
#include "viewer/ui/KurvanaConstants.h"
#include "viewer/ui/KurvanaTexts.h"
#include "viewer/ui/TKurvanaForm.h"
#include "viewer/ui/TLegendGrid.h"
#include "viewer/ui/TXYForm.h"
#include "viewer/ui/TZanXYGraph.h"

namespace viewer::ui {
namespace {

constexpr int kClientWidthPx = 298;
constexpr int kClientHeightPx = 296;
constexpr int kColourSamplePx = 24;
// Upper end of two ranges: the curve number of the colour rows and the count in the window limit
// box.
constexpr int kCurveNumberMax = 999;
// The position is the row in the language list, so the order must match the items added in
// buildSprache(). SpracheEinstellen() walks exactly these two entries.
const char* const kLanguageCodes[] = {kLanguageGerman, kLanguageEnglish};
const char* const kLinkedExtensions[] = {".GRF", ".GRA"};

// Packs a colour with red in the lowest byte and drops alpha. Red 255, green 128, blue 0 gives 255
// + 128 * 256 = 33023, or 0x0080FF.
std::uint32_t toBgr(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
         (static_cast<std::uint32_t>(c.blue()) << 16);
}

}  // namespace

TEinstellungForm::TEinstellungForm(TKurvanaForm& main) : QDialog(&main), main_(main) {
  setObjectName(QStringLiteral("EinstellungForm"));
  setWindowTitle(Txt(kTxtEinstellungen));
  auto* layout = new QVBoxLayout(this);
  auto* pages = new QTabWidget(this);
  pages->addTab(buildAllgemein(), Txt(kTxtAllgemein));
  pages->addTab(buildFarben(), Txt(kTxtFarben));
  pages->addTab(buildSprache(), Txt(kTxtSprache));
  pages->addTab(buildVerknuepfungen(), Txt(kTxtDateiverknuepfungen));
  SetHelpContext(*this, kHelpEinstellungen);
  // The topic is picked by tab position, so a page that is added or moved needs the same change in
  // kHelpEinstellungenSeiten.
  for (int i = 0; i < pages->count(); ++i) SetHelpContext(*pages->widget(i), kHelpEinstellungenSeiten[i]);
  InstallContextHelp(*this, [this](int context) { main_.ShowHelp(context); });
  layout->addWidget(pages);
  auto* close = new QPushButton(Txt(kTxtSchliessenKnopf), this);
  close->setObjectName(QStringLiteral("Button1"));
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(close, 0, Qt::AlignRight);
  resize(kClientWidthPx, kClientHeightPx);
  load();
}

// The page must already have a layout. The default is set before the handler is connected, so
// building a box stores nothing. The "option" property carries the name by which load() and Box()
// find the box again. The handler keeps a reference to the option, which must therefore outlive
// the dialog and be the constant itself, since optionChanged() compares addresses.
QCheckBox* TEinstellungForm::addOption(QWidget* page, const char* objectName, int text,
                                       const OptionDef& option) {
  auto* box = new QCheckBox(Txt(static_cast<TextId>(text)), page);
  box->setObjectName(QString::fromLatin1(objectName));
  box->setProperty("option", QString::fromLatin1(option.name));
  box->setChecked(option.defaultValue);
  connect(box, &QCheckBox::toggled, this, [this, &option](bool on) { optionChanged(option, on); });
  page->layout()->addWidget(box);
  return box;
}

QWidget* TEinstellungForm::buildAllgemein() {
  auto* page = new QWidget;
  new QVBoxLayout(page);
  addOption(page, "SpeichernabfrageCheckBox", kTxtSpeichernabfrage, kOptSaveQuery);
  addOption(page, "AktiveCOMClientsCheckBox", kTxtAktiveClients, kOptActiveClientQuery)
      ->setToolTip(Txt(kTxtAktiveClientsHint));
  addOption(page, "OneInstanceCheckBox", kTxtEineInstanz, kOptOnlyOneInstance)
      ->setToolTip(Txt(kTxtEineInstanzHint));
  addOption(page, "MaxMDIChildCheckBox", kTxtGrafikenBegrenzen, kOptMaxMdiChild)
      ->setToolTip(Txt(kTxtGrafikenBegrenzenHint));
  maxCount_ = new QSpinBox(page);
  maxCount_->setObjectName(QStringLiteral("MaxMDIChildUpDown"));
  maxCount_->setRange(1, kCurveNumberMax);
  maxCount_->setValue(kDefaultWindowLimit);
  maxCount_->setEnabled(false);
  connect(maxCount_, &QSpinBox::valueChanged, this, [this](int n) {
    // load() fills this box too; without the guard it would write the value straight back and
    // apply the window limit.
    if (loading_) return;
    main_.Settings().WriteOptionInteger(kOptMaxMdiChildCount, n);
    main_.ApplyWindowLimit();
  });
  page->layout()->addWidget(maxCount_);
  addOption(page, "NormierungAufAktuelleKurveCheckBox", kTxtNormAktuelle, kOptNormingOnCurrentCurve)
      ->setToolTip(Txt(kTxtNormAktuelleHint));
  addOption(page, "AutoNormierungCheckBox", kTxtAutoNorm, kOptAutoNorming)->setToolTip(Txt(kTxtAutoNormHint));
  addOption(page, "EinheitenabhaengigeNormierungCheckBox", kTxtEinheitenNorm, kOptUnitDependentNorming)
      ->setToolTip(Txt(kTxtEinheitenNormHint));
  static_cast<QVBoxLayout*>(page->layout())->addStretch();
  return page;
}

QWidget* TEinstellungForm::buildFarben() {
  auto* page = new QWidget;
  new QVBoxLayout(page);
  addOption(page, "AnzCheckBox", kTxtFarbeBildschirm, kOptColorDisplay);
  colourRow(page, false);
  addOption(page, "DruckenCheckBox", kTxtFarbeDruck, kOptColorPrint);
  colourRow(page, true);
  addOption(page, "AnzeigehintergrundCheckBox", kTxtSchwarzerHintergrund, kOptBlackBackground);
  static_cast<QVBoxLayout*>(page->layout())->addStretch();
  return page;
}

// Here and in the colour arrays, false (index 0) is the screen and true (index 1) is paper. The
// controls share one row widget, so optionChanged() can switch them all by enabling the parent of
// the number box.
void TEinstellungForm::colourRow(QWidget* page, bool paper) {
  const QString prefix = QLatin1String(paper ? "DruckenFarbe" : "AnzeigeFarbe");
  auto* row = new QWidget(page);
  auto* grid = new QGridLayout(row);
  grid->addWidget(new QLabel(Txt(kTxtKurveDoppelpunkt), row), 0, 0);
  QSpinBox*& number = colourNumber_[paper];
  number = new QSpinBox(row);
  number->setObjectName(prefix + QLatin1String("UpDown"));
  number->setRange(0, kCurveNumberMax);
  // Fires only when the number changes, so the first colour of the sample comes from the
  // showColour() calls in load().
  connect(number, &QSpinBox::valueChanged, this, [this, paper] { showColour(paper); });
  grid->addWidget(number, 0, 1);
  QFrame*& shape = colourShape_[paper];
  shape = new QFrame(row);
  shape->setObjectName(prefix + QLatin1String("Shape"));
  shape->setFixedSize(kColourSamplePx, kColourSamplePx);
  shape->setFrameStyle(QFrame::Box);
  // Without this the frame would not paint the palette's window colour, which is how showColour()
  // shows the curve colour.
  shape->setAutoFillBackground(true);
  grid->addWidget(shape, 0, 2);
  QPushButton*& button = colourButton_[paper];
  button = new QPushButton(Txt(kTxtAendern), row);
  button->setObjectName(prefix + QLatin1String("Button"));
  button->setToolTip(Txt(kTxtAendernHint));
  connect(button, &QPushButton::clicked, this, [this, paper] { pickColour(paper); });
  grid->addWidget(button, 0, 3);
  // The box's default was set without running its handler, so the row has to take the matching
  // state here.
  row->setEnabled(paper ? kOptColorPrint.defaultValue : kOptColorDisplay.defaultValue);
  page->layout()->addWidget(row);
}

QWidget* TEinstellungForm::buildSprache() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  sprache_ = new QComboBox(page);
  sprache_->setObjectName(QStringLiteral("SpracheComboBox"));
  sprache_->addItems({QStringLiteral("Deutsch"), QStringLiteral("English")});
  // activated comes only from a choice by the user. The setCurrentIndex() calls in load() and
  // SpracheEinstellen() therefore neither store a language nor bring up the restart message.
  connect(sprache_, &QComboBox::activated, this,
          [this](int index) { SpracheEinstellen(QString::fromLatin1(kLanguageCodes[index]), true); });
  layout->addWidget(sprache_);
  layout->addStretch();
  return page;
}

QWidget* TEinstellungForm::buildVerknuepfungen() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  links_ = new QListWidget(page);
  links_->setObjectName(QStringLiteral("VerknuepfungCheckListBox"));
  for (const char* ext : kLinkedExtensions) {
    auto* item = new QListWidgetItem(QLatin1Char('*') + QLatin1String(ext), links_);
    item->setData(Qt::UserRole, QString::fromLatin1(ext));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  // Connected after the items are filled, because setting their check state would otherwise
  // already run associationClicked().
  connect(links_, &QListWidget::itemChanged, this, &TEinstellungForm::associationClicked);
  layout->addWidget(links_);
  return page;
}

// Boxes take their stored values; a value that differs from the initial
// state runs the box's handler, as a click would.
void TEinstellungForm::load() {
  ViewerSettings& settings = main_.Settings();
  for (QCheckBox* box : findChildren<QCheckBox*>()) {
    const QByteArray name = box->property("option").toString().toLatin1();
    if (const auto stored = settings.ReadOption(name.constData())) box->setChecked(*stored);
  }
  loading_ = true;
  // The count is read only when the limit option itself has been stored; otherwise the default
  // from buildAllgemein() stays. The spin box clamps what it is given, so a stored 0 shows as 1,
  // and loading_ keeps that correction out of the settings.
  if (settings.ReadOption(kOptMaxMdiChild.name))
    maxCount_->setValue(settings.ReadOptionInteger(kOptMaxMdiChildCount).value_or(kDefaultWindowLimit));
  loading_ = false;
  showColour(false);
  showColour(true);
  const bool english = ViewerSettings::Language(main_.ProgramPath()) == QLatin1String(kLanguageEnglish);
  sprache_->setCurrentIndex(english ? 1 : 0);
}

// The links are asked for when the page can be seen: asking runs xdg-mime,
// and another program may have taken an extension meanwhile.
void TEinstellungForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  loadLinks();
}

void TEinstellungForm::loadLinks() {
  // Showing the present state must not count as a click: each setCheckState() that changes an item
  // would otherwise reach associationClicked() and could change the links.
  const QSignalBlocker quiet(links_);
  for (int i = 0; i < links_->count(); ++i) {
    QListWidgetItem* item = links_->item(i);
    const QString handler = FileAssociation::CurrentHandler(item->data(Qt::UserRole).toString());
    item->setCheckState(handler == main_.ProgramPath() ? Qt::Checked : Qt::Unchecked);
  }
}

// Returns null for an option that has no check box on a page; SetOption() then does nothing.
QCheckBox* TEinstellungForm::Box(const OptionDef& option) const {
  for (QCheckBox* box : findChildren<QCheckBox*>()) {
    if (box->property("option").toString() == QLatin1String(option.name)) return box;
  }
  return nullptr;
}

void TEinstellungForm::SetOption(const OptionDef& option, bool on) {
  // Setting a box to the state it already has fires no signal, so a repeated call neither writes
  // the option nor touches the charts.
  if (QCheckBox* box = Box(option)) box->setChecked(on);
}

// The cases are told apart by the address of the option, not by its name. A copy of an option
// would still be stored under its name but would match no case here or in applyToCharts().
void TEinstellungForm::optionChanged(const OptionDef& option, bool on) {
  main_.Settings().WriteOption(option.name, on);
  if (&option == &kOptMaxMdiChild) {
    maxCount_->setEnabled(on);
    main_.ApplyWindowLimit();
  } else if (&option == &kOptColorDisplay || &option == &kOptColorPrint) {
    // The comparison serves as the index: 1 for print, 0 for the screen. The parent of the number
    // box is the whole colour row.
    colourNumber_[&option == &kOptColorPrint]->parentWidget()->setEnabled(on);
  }
  applyToCharts(option, on);
}

void TEinstellungForm::applyToCharts(const OptionDef& option, bool on) {
  for (TXYForm* window : main_.RecordingWindows()) {
    TZanXYGraph& chart = window->Chart();
    if (&option == &kOptNormingOnCurrentCurve) chart.SetNormierungAufAktuelleKurve(on);
    if (&option == &kOptAutoNorming) chart.AutoNorming = on;
    if (&option == &kOptUnitDependentNorming) chart.NormierungNachEinheiten = on;
    if (&option == &kOptBlackBackground) chart.SetBlackBackground(on);
    // The charts hold the opposite sense for both colour options: option on means black and white
    // off.
    if (&option == &kOptColorDisplay) chart.SetDisplaySeriesBlackWhite(!on);
    if (&option == &kOptColorPrint) chart.PrintSeriesBlackWhite = !on;
  }
}

void TEinstellungForm::showColour(bool paper) {
  const std::uint32_t colour = main_.Settings().CurveColour(colourNumber_[paper]->value(), paper);
  QPalette palette = colourShape_[paper]->palette();
  palette.setColor(QPalette::Window, toQColor(colour));
  colourShape_[paper]->setPalette(palette);
}

void TEinstellungForm::pickColour(bool paper) {
  // Read once, so the colour offered and the colour stored belong to the same curve number.
  const int n = colourNumber_[paper]->value();
  const QColor picked = QColorDialog::getColor(toQColor(main_.Settings().CurveColour(n, paper)), this);
  // A cancelled dialog returns an invalid colour, and then nothing changes.
  if (picked.isValid()) ChangeCurveColour(n, toBgr(picked), paper);
}

void TEinstellungForm::ChangeCurveColour(int n, std::uint32_t colour, bool paper) {
  main_.Settings().StoreCurveColour(n, colour, paper);
  // With the box on 3, a new colour for curve 5 leaves the sample alone; it is read from the
  // settings once the user goes to 5.
  if (colourNumber_[paper]->value() == n) showColour(paper);
  for (TXYForm* window : main_.RecordingWindows()) {
    TKurve* kurve = window->Chart().Kurven().Kurve(n);
    if (!kurve) continue;
    if (paper)
      kurve->SetDruckfarbe(colour);
    else
      kurve->SetFarbe(colour);
  }
}

void TEinstellungForm::SpracheEinstellen(const QString& code, bool announce) {
  int index = -1;
  for (int i = 0; i < 2; ++i) {
    if (code == QLatin1String(kLanguageCodes[i])) index = i;
  }
  if (index < 0) return;
  ViewerSettings::StoreLanguage(main_.ProgramPath(), code);
  sprache_->setCurrentIndex(index);
  if (announce)
    platform::ui::messageBox(this, Txt(kTxtNeuStarten), platform::ui::Buttons::Ok,
                             platform::ui::Icon::Information);
}

// Runs after the check mark has changed, so checkState() is what the user wants. The present
// handler is asked for anew, as the list may be out of date. Unchecking removes a link only if it
// points to this program, so another program's link is left in place.
void TEinstellungForm::associationClicked(QListWidgetItem* item) {
  const QString ext = item->data(Qt::UserRole).toString();
  const QString handler = FileAssociation::CurrentHandler(ext);
  const bool ours = handler.toUpper() == main_.ProgramPath().toUpper();
  if (item->checkState() == Qt::Unchecked) {
    if (ours) FileAssociation::Dissociate(ext);
    return;
  }
  if (ours) return;
  const QString description = QStringLiteral("Kurvana Aufzeichnung");
  if (!handler.isEmpty()) {
    const QString text = Txt(kTxtVerknuepfenFrage).arg(ext) + Txt(kTxtBisherAnwendung).arg(handler);
    if (platform::ui::messageBox(this, text, platform::ui::Buttons::YesNo, platform::ui::Icon::Question) !=
        platform::ui::kIdYes) {
      // Taking the check mark back would otherwise run this handler a second time for the
      // unchecked state.
      const QSignalBlocker quiet(links_);
      item->setCheckState(Qt::Unchecked);
      return;
    }
  }
  FileAssociation::Associate(ext, main_.ProgramPath(), description);
}

void TEinstellungForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Closing with Escape takes nothing back, since changes were stored when they were made.
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace viewer::ui
