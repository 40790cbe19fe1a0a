/*
 * Sets up the main window with its actions, menus, tool bar, description dock and dialogs, and
 * takes it down in a fixed order. Actions are created under an object name, and the menus, the
 * tool bar and the enabling code fetch them by that name through Action(), so buildActions() has
 * to run first. The settings dialog is made late in the constructor because it calls back into
 * this window while it loads. The recent files live in recent_, and rebuildRecentMenu() mirrors
 * them in the file menu.
 */
#include "viewer/ui/TKurvanaForm.h"

#include <QAction>
#include <QDockWidget>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolBar>

#include "platform/ui/HelpWindow.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "viewer/core/Kurve.h"
#include "viewer/ui/HelpContext.h"
#include "viewer/ui/KurvanaConstants.h"
#include "viewer/ui/KurvanaTexts.h"
#include "viewer/ui/TAufzeichnungseinstellungsForm.h"
#include "viewer/ui/TEinstellungForm.h"
#include "viewer/ui/TLegendGrid.h"
#include "viewer/ui/TQRForm.h"
#include "viewer/ui/TXYForm.h"
#include "viewer/ui/TZanXYGraph.h"

namespace viewer::ui {
namespace {

// The actions that need an open recording window.
constexpr const char* kRecordingActions[] = {"AlleKurvenSichtbarAction",
                                             "AlleKurvenUnsichtbarAction",
                                             "SchliessenAction",
                                             "KurvenHinzuladenAction",
                                             "BearbeitenKopierenAction",
                                             "EineKurveKopierenAction",
                                             "SnapAction",
                                             "AktuelleKurveMaximierenAction",
                                             "AktuelleKurveImAusschnittMaximierenAction",
                                             "AlleKurvenMaximierenAction",
                                             "TextdateiAnzeigenAction",
                                             "SpeichernUnterAction",
                                             "VirtuelleKurveAction",
                                             "ExportierenBildAction",
                                             "ExportierenTabelleAction",
                                             "DruckenAction",
                                             "DruckvorschauAction",
                                             "AufzeichnungseinstellungAnzeigenAction"};

}  // namespace

// recent_ is built on the store of settings_, so settings_ must be constructed before it, whatever
// order the initialisers are written in.
TKurvanaForm::TKurvanaForm(QString programPath, QWidget* parent)
    : MdiFrame(parent),
      programPath_(std::move(programPath)),
      recent_(settings_.Store(), QString::fromLatin1(kOpenHistorySection), QStringLiteral("%1"), 0,
              kRecentFilesMax) {
  setObjectName(QStringLiteral("KurvanaForm"));
  setWindowTitle(QStringLiteral("Kurvana"));
  // The recording windows and dialogs inside take it from here.
  setWindowIcon(QIcon(QFileInfo(programPath_).absolutePath() + QLatin1Char('/') + kProgramIconFile));
  platform::ui::setDefaultCaption(QStringLiteral("Kurvana"));
  resize(kMainWidthPx, kMainHeightPx);
  SetHelpContext(*this, kHelpMain);
  InstallContextHelp(*this, [this](int context) { ShowHelp(context); });
  platform::ui::setHelpOwner(this);
  buildActions();
  buildMenus();
  buildToolBar();
  buildDescriptionWindow();
  connectActions();
  connectViewActions();
  // Needs the file menu and its BeendenAction, as the entries are inserted in front of that
  // action.
  recent_.read();
  rebuildRecentMenu();
  connect(mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
    // The signal also comes with a null window when none is active. The cast then gives null, as
    // it does for a subwindow of another type, and nothing is called.
    if (auto* xy = qobject_cast<TXYForm*>(w)) RecordingWindowActivated(*xy);
  });
  // Its constructor already uses the settings, the program path and possibly the window limit and
  // the open windows of this object, so these must be usable by now. The dialog is also a Qt child
  // of this window; the unique_ptr goes before the base class deletes its children, so the dialog
  // is deleted just once.
  einstellung_ = std::make_unique<TEinstellungForm>(*this);
  report_ = std::make_unique<TQRForm>(*this);
  curveSettings_ = std::make_unique<TAufzeichnungseinstellungsForm>(*this);
  connect(Action("AufzeichnungseinstellungAnzeigenAction"), &QAction::triggered, this, [this](bool on) {
    // The form is brought up to date with the active window before it appears; hiding it needs no
    // update.
    if (on) curveSettings_->Aktualisieren(ActiveRecording());
    curveSettings_->setVisible(on);
  });
  connect(Action("EinstellungenAction"), &QAction::triggered, this,
          [this] { platform::ui::execModal(*einstellung_); });
  connect(Action("DruckenAction"), &QAction::triggered, this, [this] {
    // The active window is looked up at the moment of the click, and without one nothing is
    // printed.
    if (TXYForm* w = ActiveRecording()) report_->Print(*w);
  });
  connect(Action("DruckvorschauAction"), &QAction::triggered, this, [this] {
    if (TXYForm* w = ActiveRecording()) report_->Preview(*w);
  });
  connect(Action("DruckereinrichtungAction"), &QAction::triggered, this, [this] { report_->PageSetup(); });
}

// This and the next two accessors are valid only after the constructor has made the dialogs. While
// TEinstellungForm is still being built, einstellung_ is null, so its constructor must not come
// back through here.
TEinstellungForm& TKurvanaForm::SettingsForm() { return *einstellung_; }
TQRForm& TKurvanaForm::Report() { return *report_; }
TAufzeichnungseinstellungsForm& TKurvanaForm::CurveSettings() { return *curveSettings_; }

// The recording windows go first, while this object is whole; the MDI
// area's activation signals must not reach a frame half destroyed.
TKurvanaForm::~TKurvanaForm() {
  closing_ = true;
  // Deleting the windows one by one makes the MDI area activate others, which would run
  // RecordingWindowActivated() on a window that is shutting down.
  disconnect(mdiArea(), nullptr, this, nullptr);
  // subWindowList() returns a list of its own, so it does not shrink under the loop as the windows
  // leave the area.
  qDeleteAll(mdiArea()->subWindowList());
}

// The action becomes a child of this window and gets the name as its object name; Action() depends
// on both. A hint of 0 leaves tool tip and status tip unset.
QAction* TKurvanaForm::makeAction(const char* name, int text, int hint, bool enabled) {
  auto* a = new QAction(Txt(static_cast<TextId>(text)), this);
  a->setObjectName(QString::fromLatin1(name));
  if (hint) {
    a->setToolTip(Txt(static_cast<TextId>(hint)));
    a->setStatusTip(a->toolTip());
  }
  a->setEnabled(enabled);
  return a;
}

// Returns null for an unknown name, so the names in kRecordingActions, the menus and the tool bar
// must match those given to makeAction() letter for letter.
QAction* TKurvanaForm::Action(const char* name) const {
  return findChild<QAction*>(QString::fromLatin1(name));
}

// Actions that start disabled wait for setRecordingActionsEnabled(). An action that needs an open
// window therefore has to be made with false here and also be listed in kRecordingActions.
void TKurvanaForm::buildActions() {
  makeAction("SchliessenAction", kTxtSchliessen, kTxtSchliessenHint, false);
  makeAction("OeffnenAction", kTxtOeffnen, kTxtOeffnenHint, true);
  makeAction("SpeichernUnterAction", kTxtSpeichernUnter, kTxtSpeichernUnterHint, false)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  makeAction("KurvenHinzuladenAction", kTxtKurvenHinzuladen, kTxtKurvenHinzuladenHint, false);
  makeAction("BearbeitenKopierenAction", kTxtKopieren, kTxtKopierenHint, false)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  makeAction("EineKurveKopierenAction", kTxtKurveKopieren, kTxtKurveKopierenHint, false);
  makeAction("EineKurveEinfuegenAction", kTxtKurveEinfuegen, kTxtKurveEinfuegenHint, false);
  makeAction("VirtuelleKurveAction", kTxtBerechnet, kTxtBerechnetHint, false);
  // These view switches start checked. That happens before connectActions() and
  // connectViewActions() run, so no handler hears of it.
  for (auto [name, text, hint] :
       {std::tuple{"LegendeAnzeigenAction", kTxtLegende, kTxtLegende},
        std::tuple{"GitternetzAnzeigenAction", kTxtGitternetz, kTxtGitternetzHint},
        std::tuple{"WerteAnCursorAnzeigenAction", kTxtWerteAnCursor, kTxtWerteAnCursorHint},
        std::tuple{"WerkzeugLeisteAnzeigenAction", kTxtWerkzeugleiste, kTxtWerkzeugleiste}}) {
    QAction* a = makeAction(name, text, hint, true);
    a->setCheckable(true);
    a->setChecked(true);
  }
  makeAction("TextdateiAnzeigenAction", kTxtBeschreibungAnzeigen, kTxtBeschreibungAnzeigen, false)
      ->setCheckable(true);
  makeAction("SnapAction", kTxtSnap, kTxtSnapHint, false)->setCheckable(true);
  makeAction("AlleKurvenUnsichtbarAction", kTxtNurAktuelle, kTxtNurAktuelleHint, false)->setCheckable(true);
  makeAction("AlleKurvenSichtbarAction", kTxtAlleSichtbar, kTxtAlleSichtbarHint, false);
  makeAction("AktuelleKurveMaximierenAction", kTxtMaxImAusschnitt, kTxtMaxAktuelle, false);
  makeAction("AktuelleKurveImAusschnittMaximierenAction", kTxtMaxAktuelle, kTxtMaxImAusschnitt, false);
  makeAction("AlleKurvenMaximierenAction", kTxtMaxAlle, kTxtMaxAlle, false);
  makeAction("ExportierenBildAction", kTxtAlsBild, kTxtAlsBildHint, false);
  makeAction("ExportierenTabelleAction", kTxtAlsTabelle, kTxtAlsTabelleHint, false);
  makeAction("BeendenAction", kTxtBeenden, kTxtBeendenHint, true);
  makeAction("EinstellungenAction", kTxtEinstellungen, kTxtEinstellungenHint, true);
  makeAction("DruckenAction", kTxtDrucken, kTxtDruckenHint, false)->setShortcut(QKeySequence::Print);
  makeAction("DruckvorschauAction", kTxtDruckvorschau, kTxtDruckvorschauHint, false);
  makeAction("AufzeichnungseinstellungAnzeigenAction", kTxtAufzeichnungseinstellung,
             kTxtAufzeichnungseinstellungHint, false)
      ->setCheckable(true);
  makeAction("DruckereinrichtungAction", kTxtDruckereinrichtung, kTxtDruckereinrichtungHint, true);
}

void TKurvanaForm::buildMenus() {
  // Drops whatever the base frame has put into the menu bar before the menus are built anew.
  menuBar()->clear();
  dateiMenu_ = menuBar()->addMenu(Txt(kTxtDatei));
  dateiMenu_->addAction(Action("OeffnenAction"));
  QMenu* exportMenu = dateiMenu_->addMenu(Txt(kTxtExportieren));
  exportMenu->addAction(Action("ExportierenBildAction"));
  exportMenu->addAction(Action("ExportierenTabelleAction"));
  dateiMenu_->addAction(Action("SpeichernUnterAction"));
  dateiMenu_->addAction(Action("SchliessenAction"));
  dateiMenu_->addSeparator();
  dateiMenu_->addAction(Action("DruckenAction"));
  dateiMenu_->addAction(Action("DruckvorschauAction"));
  dateiMenu_->addAction(Action("DruckereinrichtungAction"));
  // The recent files go between this separator and BeendenAction.
  trennerMenuItem_ = dateiMenu_->addSeparator();
  dateiMenu_->addAction(Action("BeendenAction"));

  QMenu* bearbeiten = menuBar()->addMenu(Txt(kTxtBearbeiten));
  for (const char* name : {"BearbeitenKopierenAction", "EineKurveKopierenAction", "EineKurveEinfuegenAction",
                           "KurvenHinzuladenAction", "VirtuelleKurveAction"})
    bearbeiten->addAction(Action(name));

  optionenMenu_ = menuBar()->addMenu(Txt(kTxtOptionen));
  optionenMenu_->addAction(Action("EinstellungenAction"));
  optionenMenu_->addAction(Action("AufzeichnungseinstellungAnzeigenAction"));
  optionenMenu_->addSeparator();
  for (const char* name :
       {"LegendeAnzeigenAction", "GitternetzAnzeigenAction", "WerkzeugLeisteAnzeigenAction",
        "WerteAnCursorAnzeigenAction", "TextdateiAnzeigenAction", "", "AlleKurvenUnsichtbarAction",
        "AlleKurvenSichtbarAction"}) {
    // An empty name stands for a separator, here and in the tool bar.
    if (*name)
      optionenMenu_->addAction(Action(name));
    else
      optionenMenu_->addSeparator();
  }

  fensterMenu_ = menuBar()->addMenu(Txt(kTxtFenster));
  fensterMenu_->addAction(Txt(kTxtNebeneinander), QKeySequence(Qt::CTRL | Qt::Key_N), mdiArea(),
                          &QMdiArea::tileSubWindows);
  fensterMenu_->addAction(Txt(kTxtUeberlappend), QKeySequence(Qt::CTRL | Qt::Key_U), mdiArea(),
                          &QMdiArea::cascadeSubWindows);
  fensterMenu_->addAction(Txt(kTxtSymboleAnordnen), QKeySequence(Qt::CTRL | Qt::Key_A), mdiArea(),
                          &QMdiArea::tileSubWindows);

  QMenu* hilfe = menuBar()->addMenu(Txt(kTxtHilfe));
  // This action and the one for the keyboard topic are made here rather than in buildActions(), so
  // Action() finds them only once the menus have been built.
  QAction* topics = makeAction("HilfethemenAction", kTxtHilfethemen, kTxtHilfethemenHint, true);
  connect(topics, &QAction::triggered, this, [this] { ShowHelp(0); });
  hilfe->addAction(topics);
  QAction* keys = makeAction("TastaturAction", kTxtTastatur, kTxtTastaturHint, true);
  connect(keys, &QAction::triggered, this, [this] { ShowHelp(kHelpTastatur); });
  hilfe->addAction(keys);
  hilfe->addSeparator();
  hilfe->addAction(Txt(kTxtUeberKurvana), this, &TKurvanaForm::showAbout);

  // The recent files stand in the file menu and share its topic.
  const std::pair<QMenu*, int> menuTopics[] = {{dateiMenu_, kHelpDatei},
                                               {bearbeiten, kHelpBearbeiten},
                                               {optionenMenu_, kHelpOptionen},
                                               {fensterMenu_, kHelpFenster},
                                               {hilfe, kHelpHilfe}};
  // Only the topic number differs from menu to menu; the help itself opens through the same
  // ShowHelp() that the window uses.
  for (const auto& [menu, context] : menuTopics)
    InstallMenuHelp(*menu, context, [this](int c) { ShowHelp(c); });
}

void TKurvanaForm::buildToolBar() {
  // The bar comes from the base frame and is found by its control name. The rename below means
  // that name no longer finds it, so a second call would return early, and later code has to ask
  // for "WerkzeugToolBar".
  auto* bar = findChild<QToolBar*>(platform::ui::controlName(platform::ui::kToolbarControlId));
  if (!bar) return;
  bar->setObjectName(QStringLiteral("WerkzeugToolBar"));
  bar->clear();
  for (const char* name :
       {"SchliessenAction", "OeffnenAction", "SpeichernUnterAction", "", "KurvenHinzuladenAction",
        "BearbeitenKopierenAction", "", "LegendeAnzeigenAction", "GitternetzAnzeigenAction",
        "WerteAnCursorAnzeigenAction", "TextdateiAnzeigenAction", "", "SnapAction",
        "AktuelleKurveMaximierenAction", "AktuelleKurveImAusschnittMaximierenAction",
        "AlleKurvenMaximierenAction", "AlleKurvenUnsichtbarAction", "AlleKurvenSichtbarAction"}) {
    if (*name)
      bar->addAction(Action(name));
    else
      bar->addSeparator();
  }
}

void TKurvanaForm::buildDescriptionWindow() {
  description_ = new QDockWidget(Txt(kTxtBeschreibung), this);
  description_->setObjectName(QStringLiteral("TtxtForm"));
  descriptionMemo_ = new QPlainTextEdit(description_);
  descriptionMemo_->setObjectName(QStringLiteral("Memo"));
  description_->setWidget(descriptionMemo_);
  addDockWidget(Qt::TopDockWidgetArea, description_);
  // Hidden before the handler is connected, so the start does not run commitDescription() for an
  // empty window.
  description_->hide();
  connect(description_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    // Edited text is taken over whenever the dock disappears, not only when the user closes it.
    if (!visible) commitDescription();
    // The signal also reports false when another tab merely covers the dock, so isVisible()
    // decides whether the action stays checked. closing_ keeps the action out of it while this
    // window is being destroyed.
    if (!visible && !closing_) Action("TextdateiAnzeigenAction")->setChecked(description_->isVisible());
  });
}

void TKurvanaForm::setRecordingActionsEnabled(bool on) {
  for (const char* name : kRecordingActions) Action(name)->setEnabled(on);
  // Pasting needs two things, an open window and a copied curve. It is therefore kept out of
  // kRecordingActions, whose loop would enable it without a copied curve.
  Action("EineKurveEinfuegenAction")->setEnabled(on && clipboardCurve_ != nullptr);
}

void TKurvanaForm::rebuildRecentMenu() {
  // The list also holds the closing separator of the last run, so that goes too. deleteLater() is
  // used because a rebuild could come while the triggered handler of one of these entries is still
  // running.
  for (QAction* a : recentEntries_) {
    dateiMenu_->removeAction(a);
    a->deleteLater();
  }
  recentEntries_.clear();
  const QStringList& files = recent_.entries();
  QAction* before = Action("BeendenAction");
  for (int i = 0; i < files.size(); ++i) {
    // The number becomes the access key: the first file, "/data/a.grf", is shown as "0
    // /data/a.grf" and answers to 0.
    auto* entry = new QAction(QStringLiteral("&%1 %2").arg(i).arg(files[i]), this);
    entry->setObjectName(QStringLiteral("RecentFile%1").arg(i));
    // The handler keeps its own copy of the path, so an entry opens the file it shows even after
    // recent_ has changed.
    const QString file = files[i];
    connect(entry, &QAction::triggered, this, [this, file] { OpenRecording(file); });
    // Inserting each entry in front of the same action keeps the order of the list. With two files
    // the menu ends with separator, 0, 1, separator, BeendenAction.
    dateiMenu_->insertAction(before, entry);
    recentEntries_ << entry;
  }
  // Without files there is no second separator; the one from buildMenus() is enough. It is
  // remembered with the entries so that the next rebuild removes it.
  if (!files.isEmpty()) recentEntries_ << dateiMenu_->insertSeparator(before);
}

}  // namespace viewer::ui
