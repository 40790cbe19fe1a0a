// The main window's bookkeeping of its recording windows: commands enabled
// while one is open, the window limit, the description window, the window
// state and the shut-down.
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>

#include "platform/ui/UiText.h"
#include "viewer/core/ChangeReason.h"
#include "viewer/core/Kurven.h"
#include "viewer/ui/KurvanaConstants.h"
#include "viewer/ui/TKurvanaForm.h"
#include "viewer/ui/TLegendGrid.h"
#include "viewer/ui/TAufzeichnungseinstellungsForm.h"
#include "viewer/ui/TXYForm.h"
#include "viewer/ui/TZanXYGraph.h"

namespace viewer::ui {

// Keeps the main window in step with its open recording windows, from the first one opened to the
// closing of the program. RecordingWindows lists them with the most recently activated first, so
// front is the newest and back the oldest; ActiveRecording and ApplyWindowLimit rely on that
// order. The recording windows report opening, activation, changes and closing, and the handlers
// adjust the actions, the curve settings and the description memo. descriptionBound_ names the
// window whose description the memo shows, and commitDescription must run before that binding or
// the memo text is replaced. stateRestored_ lets the window state be written only after it has
// been read.
QList<TXYForm*> TKurvanaForm::RecordingWindows() const {
  QList<TXYForm*> windows;
  for (QMdiSubWindow* w : mdiArea()->subWindowList(QMdiArea::ActivationHistoryOrder)) {
    if (auto* xy = qobject_cast<TXYForm*>(w)) windows.prepend(xy);
  }
  return windows;
}

// When the active subwindow is no recording, the one activated last stands in for it; null means
// that no recording is open.
TXYForm* TKurvanaForm::ActiveRecording() const {
  if (auto* active = qobject_cast<TXYForm*>(mdiArea()->activeSubWindow())) return active;
  const QList<TXYForm*> windows = RecordingWindows();
  return windows.isEmpty() ? nullptr : windows.front();
}

void TKurvanaForm::RecordingWindowOpened(TXYForm& window) {
  setRecordingActionsEnabled(true);
  window.ApplyDisplaySwitches(Action("LegendeAnzeigenAction")->isChecked(),
                              Action("GitternetzAnzeigenAction")->isChecked(),
                              Action("WerteAnCursorAnzeigenAction")->isChecked());
  ApplyWindowLimit();
}

void TKurvanaForm::RecordingWindowClosed(TXYForm& window) {
  // The window deletes itself after closing, and commitDescription would otherwise follow a dead
  // pointer.
  if (descriptionBound_ == &window) descriptionBound_ = nullptr;
  if (RecordingWindows().size() > 1) return;
  if (curveSettings_) curveSettings_->hide();
  Action("AufzeichnungseinstellungAnzeigenAction")->setChecked(false);
  setRecordingActionsEnabled(false);
  description_->hide();
  Action("TextdateiAnzeigenAction")->setChecked(false);
}

void TKurvanaForm::RecordingWindowActivated(TXYForm& window) {
  // Binding first writes pending memo edits to the window shown so far. TXYForm::queryClose calls
  // this method for that effect too.
  bindDescription(&window);
  if (curveSettings_ && curveSettings_->isVisible()) curveSettings_->Aktualisieren(&window);
  Action("SnapAction")->setChecked(window.Chart().VerticalCentering());
  Action("AlleKurvenUnsichtbarAction")->setChecked(window.Chart().NurAktuelleKurveSichtbar());
}

void TKurvanaForm::RecordingChanged(TXYForm& window, int reason) {
  if (curveSettings_ && curveSettings_->isVisible() && ActiveRecording() == &window)
    curveSettings_->Aktualisieren(&window);
  if (reason == kReasonBeschreibung && descriptionBound_ == &window) bindDescription(&window);
}

void TKurvanaForm::AssignColours(TKurven& kurven, int index) { settings_.AssignColours(kurven, index); }

// Closes the windows activated longest ago while more are open than allowed.
void TKurvanaForm::ApplyWindowLimit() {
  if (!settings_.Option(kOptMaxMdiChild)) return;
  const int limit = settings_.WindowLimit();
  // The list is read again after each close. With a limit of 3 and five windows open, the two at
  // the back go and the loop ends at 3.
  for (QList<TXYForm*> windows = RecordingWindows(); windows.size() > limit; windows = RecordingWindows()) {
    windows.back()->close();
    QCoreApplication::processEvents();
    // An unchanged count means the same window would be picked again, without end.
    if (RecordingWindows().size() == windows.size()) break;  // it would not close
  }
  const QList<TXYForm*> left = RecordingWindows();
  if (left.size() == 1) left.front()->showMaximized();
}

void TKurvanaForm::bindDescription(TXYForm* window) {
  // Must come before descriptionBound_ changes, or the edits would land in the wrong recording.
  commitDescription();
  descriptionBound_ = window;
  if (!window) return;
  const TKurven& set = window->Chart().Kurven();
  description_->setWindowTitle(platform::ui::fromCp1252(set.Dateiname));
  QStringList lines;
  for (const auto& line : set.Beschreibung()) lines << platform::ui::fromCp1252(line);
  descriptionMemo_->setPlainText(lines.join(QLatin1Char('\n')));
  // Text filled in by the program is no edit, so commitDescription passes over it until the user
  // types.
  descriptionMemo_->document()->setModified(false);
}

// Edits of the memo go into the recording it shows, which counts as changed.
void TKurvanaForm::commitDescription() {
  if (!descriptionBound_ || !descriptionMemo_->document()->isModified()) return;
  std::vector<std::string> lines;
  for (const QString& line : descriptionMemo_->toPlainText().split(QLatin1Char('\n')))
    lines.push_back(platform::ui::toCp1252(line));
  TKurven& set = descriptionBound_->Chart().Kurven();
  // A notification during SetBeschreibung could reach RecordingChanged, which binds and commits
  // again while the memo still counts as modified.
  set.SuspendNotifications();
  set.SetBeschreibung(lines);
  set.ResumeNotifications();
  descriptionBound_->SetModified(true);
  descriptionMemo_->document()->setModified(false);
}

void TKurvanaForm::showEvent(QShowEvent* event) {
  MdiFrame::showEvent(event);
  if (!stateRestored_) RestoreState();
}

// The stored geometry and docking; a state that does not restore leaves
// the defaults (640 x 480, centred). Display options as stored.
void TKurvanaForm::RestoreState() {
  // Set first, because the calls below can show the window again and so re-enter showEvent.
  stateRestored_ = true;
  const auto geometry = settings_.ReadState("Geometry");
  if (!geometry || !restoreGeometry(*geometry)) {
    resize(kMainWidthPx, kMainHeightPx);
    // On a free area of 1920 x 1040 at the origin, the centre (959, 519) less (319, 239) puts the
    // corner at (640, 280).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  }
  if (const auto state = settings_.ReadState("Windows")) restoreState(*state);
  // A stored minimised state opens normal; a start for a client stays minimised.
  if (isMinimized() && !startedForAutomation_) showNormal();
  Action("GitternetzAnzeigenAction")->setChecked(settings_.Option(kOptShowGridLines));
  Action("LegendeAnzeigenAction")->setChecked(settings_.Option(kOptShowLegend));
  Action("WerteAnCursorAnzeigenAction")->setChecked(settings_.Option(kOptShowValueAtCursor));
}

void TKurvanaForm::saveState() {
  // A window that was never shown has only its initial layout, which must not replace the stored
  // one.
  if (!stateRestored_) return;
  settings_.WriteState("Geometry", saveGeometry());
  settings_.WriteState("Windows", MdiFrame::saveState());
}

bool TKurvanaForm::closeAllRecordings() {
  commitDescription();
  for (TXYForm* w : RecordingWindows()) {
    mdiArea()->setActiveSubWindow(w);
    w->close();  // asks, and always closes (Yes and No only)
  }
  // Windows still listed after the first pass are closed with closing_ set, so that the user is
  // not asked a second time.
  closing_ = true;
  for (TXYForm* w : RecordingWindows()) {
    w->close();
    QCoreApplication::processEvents();
  }
  closing_ = false;
  return RecordingWindows().isEmpty();
}

void TKurvanaForm::closeEvent(QCloseEvent* event) {
  if (keepRunningForClients()) {
    // The recordings stay open and no state is written in this case.
    event->ignore();
    return;
  }
  closeAllRecordings();
  saveState();
  event->accept();
}

}  // namespace viewer::ui
