// The main window's file operations: opening, adding, saving, the recent
// files, the command line and the association question.
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "viewer/core/GrafikUndTextfilter.h"
#include "viewer/core/Grafikfilter.h"
#include "viewer/core/Kurven.h"
#include "viewer/core/RecordingCommands.h"
#include "viewer/core/RecordingErrors.h"
#include "viewer/ui/FileAssociation.h"
#include "viewer/ui/KurvanaTexts.h"
#include "viewer/ui/TKurvanaForm.h"
#include "viewer/ui/TLegendGrid.h"
#include "viewer/ui/TXYForm.h"
#include "viewer/ui/TZanXYGraph.h"

namespace viewer::ui {
namespace {

// The heading says which operation failed and the exception gives the reason, converted from code
// page 1252.
void errorBox(QWidget* parent, const QString& heading, const std::exception& e) {
  platform::ui::messageBox(parent, heading + '\r' + platform::ui::fromCp1252(e.what()),
                           platform::ui::Buttons::Ok, platform::ui::Icon::Stop);
}

}  // namespace

// Returns the new window, or nullptr if the file could not be loaded or an open copy of it refused
// to close.
TXYForm* TKurvanaForm::OpenRecording(const QString& file) {
  for (TXYForm* w : RecordingWindows()) {
    // The title of a loaded or saved recording is its file path, so an equal title means the file
    // is already open. That window is closed first and the file read anew. RecordingWindows
    // returns a list by value, so closing a window does not disturb the loop.
    if (w->windowTitle() == file && !w->close()) return nullptr;
  }
  auto* window = new TXYForm(*this);
  try {
    // Loaded before the window joins the frame, so a failed file never appears there and plain
    // delete is enough.
    window->Load(file);
  } catch (const std::exception& e) {
    delete window;
    // A file that cannot be opened also leaves the recent files; the menu is rebuilt only if it
    // was listed.
    if (recent_.remove(file)) rebuildRecentMenu();
    errorBox(this, Txt(kTxtOeffnenFehler), e);
    return nullptr;
  }
  addChild(window);
  // A recording that is alone in the frame fills it; further ones open at normal size.
  if (RecordingWindows().size() == 1)
    window->showMaximized();
  else
    window->show();
  if (recent_.add(file)) rebuildRecentMenu();
  RecordingWindowOpened(*window);
  return window;
}

TXYForm* TKurvanaForm::NewRecording() {
  std::vector<std::string> captions;
  // The captions are gathered before the new window exists, so its own title plays no part in
  // choosing the number.
  for (TXYForm* w : RecordingWindows()) captions.push_back(platform::ui::toCp1252(w->windowTitle()));
  const QString name =
      platform::ui::fromCp1252(std::string(kOhneNamen) + std::to_string(NextUnnamedNumber(captions)));
  auto* window = new TXYForm(*this, name);
  addChild(window);
  if (RecordingWindows().size() == 1)
    window->showMaximized();
  else
    window->show();
  // No entry is made in the recent files, since nothing has been written to disk yet.
  RecordingWindowActivated(*window);
  RecordingWindowOpened(*window);
  return window;
}

// Name, title and modified mark change only after the write has succeeded. After a failure the
// recording keeps its old name and still counts as unsaved if it did before.
bool TKurvanaForm::SpeichernUnter(TXYForm& window, const QString& file) {
  TKurven& set = window.Chart().Kurven();
  try {
    SaveRecording(set, file.toStdString());
  } catch (const std::exception& e) {
    errorBox(this, Txt(kTxtSpeichernFehler), e);
    return false;
  }
  set.Dateiname = platform::ui::toCp1252(file);
  // OpenRecording compares this title with the path to find a file that is already open, so the
  // two have to stay the same text.
  window.setWindowTitle(file);
  window.SetModified(false);
  // Binds again so that a visible description window follows the recording's new file name; one
  // showing another recording is left alone.
  if (description_->isVisible() && descriptionBound_ == &window) bindDescription(&window);
  return true;
}

// A binary file keeps whole milliseconds only: the user is told before the
// time base would change, and may save as GRA instead (or not at all).
bool TKurvanaForm::SaveAs(TXYForm& window, QString file) {
  // The comparison is done in upper case, so ".grf" is caught too.
  if (file.toUpper().endsWith(QLatin1String(".GRF")) && !GrfKeepsTimeBase(window.Chart().Kurven())) {
    const QString text = Txt(kTxtZeitbasisFrage).arg(window.Chart().Kurven().Zeitabstand());
    const int answer =
        platform::ui::messageBox(this, text, platform::ui::Buttons::YesNoCancel, platform::ui::Icon::Warning);
    if (answer == platform::ui::kIdCancel) return false;
    // Cuts the four characters of the extension: "test.grf" becomes "test.GRA". The answer No
    // changes nothing and goes on to save as GRF.
    if (answer == platform::ui::kIdYes) file = file.left(file.size() - 4) + QStringLiteral(".GRA");
  }
  return SpeichernUnter(window, file);
}

void TKurvanaForm::SaveWithDialog(TXYForm& window) {
  QString selected;
  QString file =
      QFileDialog::getSaveFileName(this, QString(), window.windowTitle(), Txt(kTxtDateiFilter), &selected);
  if (file.isEmpty()) return;
  // An extension typed by the user wins over the filter; without one, "test" becomes "test.GRF"
  // under the GRF filter and "test.GRA" under any other.
  if (QFileInfo(file).suffix().isEmpty())
    file += selected.contains(QLatin1String("(*.GRF")) ? ".GRF" : ".GRA";
  SaveAs(window, file);
}

void TKurvanaForm::AddCurves(TXYForm& window, const QStringList& files) {
  for (const QString& file : files) {
    // Read into a scratch set first: a bad file adds nothing.
    TKurven scratch;
    TKurven& set = window.Chart().Kurven();
    try {
      if (set.Anzahl() > 0) {
        scratch.WerteanzahlAendern(true, set.Werteanzahl());
        scratch.SetZeitabstand(set.Zeitabstand());
        // This placeholder takes index 0 of the scratch set and must not reach the recording,
        // which is why the transfer below starts at 1 in that case.
        scratch.Hinzufuegen();  // makes the reader check the time base
      }
      LoadRecording(scratch, file.toStdString());
    } catch (const std::exception& e) {
      errorBox(this, Txt(kTxtOeffnenFehler), e);
      // Only this file is given up; the remaining ones are still read.
      continue;
    }
    const int first = set.Anzahl() > 0 ? 1 : 0;
    if (set.Anzahl() == 0) {
      // The second argument is a difference, not a total: from 0 to 500 values it is 500. An empty
      // recording takes its length, interval and trigger time from the first file that loads.
      set.WerteanzahlAendern(true, scratch.Werteanzahl() - set.Werteanzahl());
      set.SetZeitabstand(scratch.Zeitabstand());
      set.SetTriggerzeit(scratch.Triggerzeit());
    }
    while (scratch.Anzahl() > first) set.Hinzufuegen(scratch.Entfernen(scratch.Kurve(first)));
    window.SetModified(true);
  }
}

void TKurvanaForm::OpenArguments(const QStringList& args) {
  for (const QString& arg : args) {
    const QFileInfo info(arg);
    // Switches and folders fail the isFile test. The absolute path makes the title independent of
    // the working directory, so the same file named in two ways is recognised as open.
    if (info.isFile()) OpenRecording(info.absoluteFilePath());
  }
}

void TKurvanaForm::AskAssociations() {
  // An option that was never stored counts as false, so the question is asked.
  if (settings_.ReadOption(kOptExtensionLinkQuery.name).value_or(false)) return;
  for (const QString& ext : FileAssociation::Unlinked(programPath_)) {
    const QString current = FileAssociation::CurrentHandler(ext);
    const QString text = Txt(kTxtVerknuepfenFrage).arg(ext) +
                         (current.isEmpty() ? Txt(kTxtBisherKeine) : Txt(kTxtBisherAnwendung).arg(current));
    if (platform::ui::messageBox(this, text, platform::ui::Buttons::YesNo, platform::ui::Icon::Question) ==
        platform::ui::kIdYes)
      FileAssociation::Associate(ext, programPath_, QStringLiteral("Kurvana Aufzeichnung"));
  }
  // Stored whatever the answers were, so a No is not asked again at the next start.
  settings_.WriteOption(kOptExtensionLinkQuery.name, true);
}

}  // namespace viewer::ui
