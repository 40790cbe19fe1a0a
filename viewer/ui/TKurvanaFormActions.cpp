// The main window's action handlers: dialogs around the operations, the
// display switches, the chart commands, help and the about box.
#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QToolBar>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/progdir/ProgramFolder.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "viewer/core/RecordingErrors.h"
#include "viewer/ui/HelpContext.h"
#include "viewer/ui/KurvanaConstants.h"
#include "viewer/ui/KurvanaTexts.h"
#include "viewer/ui/TAboutBox.h"
#include "viewer/ui/TKurvanaForm.h"
#include "viewer/ui/TLegendGrid.h"
#include "viewer/ui/TXYForm.h"
#include "viewer/ui/TZanXYGraph.h"

namespace viewer::ui {
namespace {

// The input query with help: a prompt, one edit field, OK and Abbrechen.
class TInputQueryWithHelpForm : public QDialog {
 public:
  // Each widget is created with the dialog as its parent, so Qt deletes it with the dialog and
  // edit_ needs no delete of its own. The help handler keeps a reference to main, which is also
  // the dialog's parent, so the main window has to outlive the dialog.
  TInputQueryWithHelpForm(TKurvanaForm& main, const QString& caption, const QString& prompt, int helpContext)
      : QDialog(&main) {
    setObjectName(QStringLiteral("InputQueryWithHelpForm"));
    SetHelpContext(*this, helpContext);
    InstallContextHelp(*this, [&main](int context) { main.ShowHelp(context); });
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(prompt, this));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("ValueEdit"));
    layout->addWidget(edit_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Only Cancel gets its label from the program's texts; OK keeps the one Qt gives it.
    buttons->button(QDialogButtonBox::Cancel)->setText(Txt(kTxtAbbrechen));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  }
  // Accepting or rejecting ends the dialog but does not destroy the object, so a caller that holds
  // it can still read the text after execModal has returned.
  QString value() const { return edit_->text(); }

 private:
  QLineEdit* edit_;
};

void errorBox(QWidget* parent, const QString& text) {
  platform::ui::messageBox(parent, text, platform::ui::Buttons::Ok, platform::ui::Icon::Stop);
}

}  // namespace

// Looks the actions up by name, so they have to exist before this runs. The handlers ask for the
// active recording when they are triggered, not when they are connected, and so follow the window
// in use at that moment.
void TKurvanaForm::connectActions() {
  auto on = [this](const char* name, auto&& handler) {
    connect(Action(name), &QAction::triggered, this, handler);
  };
  // Wraps a member function that takes a recording window and does nothing while none is active.
  // The connected lambda copies this and the member pointer; the local helper on is needed during
  // the set-up only, so capturing it by reference is enough.
  auto onWindow = [this, &on](const char* name, void (TKurvanaForm::*handler)(TXYForm&)) {
    on(name, [this, handler] {
      if (TXYForm* w = ActiveRecording()) (this->*handler)(*w);
    });
  };
  on("OeffnenAction", [this] { openWithDialog(); });
  on("SchliessenAction", [this] {
    if (TXYForm* w = ActiveRecording()) w->close();
  });
  on("BeendenAction", [this] { close(); });
  onWindow("SpeichernUnterAction", &TKurvanaForm::SaveWithDialog);
  onWindow("BearbeitenKopierenAction", &TKurvanaForm::CopyToClipboard);
  onWindow("EineKurveKopierenAction", &TKurvanaForm::CopyCurve);
  // PasteCurve returns bool and so does not fit the void member pointer that onWindow takes; its
  // result is dropped here because it reports a mismatch itself.
  on("EineKurveEinfuegenAction", [this] {
    if (TXYForm* w = ActiveRecording()) PasteCurve(*w);
  });
  on("KurvenHinzuladenAction", [this] { addWithDialog(); });
  on("VirtuelleKurveAction", [this] { computedCurveWithDialog(); });
  on("ExportierenBildAction", [this] { exportPictureWithDialog(); });
  on("ExportierenTabelleAction", [this] { exportTableWithDialog(); });
}

void TKurvanaForm::connectViewActions() {
  // The command is copied into the connected lambda, since the one passed in is gone once this
  // method returns.
  auto chartCommand = [this](const char* name, auto&& command) {
    connect(Action(name), &QAction::triggered, this, [this, command] {
      if (TXYForm* w = ActiveRecording()) command(w->Chart());
    });
  };
  // Qt flips a checkable action before it emits triggered, so isChecked already gives the new
  // state.
  chartCommand("SnapAction",
               [this](TZanXYGraph& c) { c.SetVerticalCentering(Action("SnapAction")->isChecked()); });
  // Inverts the state of the active chart instead of copying the check mark, because the mode
  // belongs to each chart while the action is shared by all windows.
  chartCommand("AlleKurvenUnsichtbarAction",
               [](TZanXYGraph& c) { c.SetNurAktuelleKurveSichtbar(!c.NurAktuelleKurveSichtbar()); });
  chartCommand("AlleKurvenSichtbarAction", [this](TZanXYGraph& c) {
    if (c.NurAktuelleKurveSichtbar()) c.SetNurAktuelleKurveSichtbar(false);
    // setChecked emits toggled but not triggered, so the handler above does not run and cannot
    // switch the mode on again.
    Action("AlleKurvenUnsichtbarAction")->setChecked(false);
    c.ShowAllCurves();
  });
  chartCommand("AktuelleKurveMaximierenAction", [](TZanXYGraph& c) { c.MaximizeCurrentCurve(0); });
  chartCommand("AktuelleKurveImAusschnittMaximierenAction",
               [](TZanXYGraph& c) { c.MaximizeCurrentCurve(1); });
  chartCommand("AlleKurvenMaximierenAction", [](TZanXYGraph& c) { c.MaximizeAllCurves(); });
  // The switches from here to the tool bar listen to toggled, which also fires when code changes
  // the check mark, not just on a click. Setting the state an action already has emits nothing.
  connect(Action("LegendeAnzeigenAction"), &QAction::toggled, this,
          [this](bool on) { toggleDisplayOption(kOptShowLegend.name, on); });
  connect(Action("GitternetzAnzeigenAction"), &QAction::toggled, this,
          [this](bool on) { toggleDisplayOption(kOptShowGridLines.name, on); });
  connect(Action("WerteAnCursorAnzeigenAction"), &QAction::toggled, this,
          [this](bool on) { toggleDisplayOption(kOptShowValueAtCursor.name, on); });
  connect(Action("WerkzeugLeisteAnzeigenAction"), &QAction::toggled, this, [this](bool on) {
    if (auto* bar = findChild<QToolBar*>(QStringLiteral("WerkzeugToolBar"))) bar->setVisible(on);
  });
  connect(Action("TextdateiAnzeigenAction"), &QAction::triggered, this, [this](bool on) {
    // Bound before it is shown, so the window comes up with the active recording's text; without a
    // recording a null pointer is passed.
    bindDescription(ActiveRecording());
    DescriptionWindow()->setVisible(on);
  });
}

// Stores the one option that changed but hands every window all three switches, read from the
// actions. This works because toggled is emitted after the check mark has changed.
void TKurvanaForm::toggleDisplayOption(const char* option, bool on) {
  settings_.WriteOption(option, on);
  for (TXYForm* w : RecordingWindows())
    w->ApplyDisplaySwitches(Action("LegendeAnzeigenAction")->isChecked(),
                            Action("GitternetzAnzeigenAction")->isChecked(),
                            Action("WerteAnCursorAnzeigenAction")->isChecked());
}

void TKurvanaForm::openWithDialog() {
  const QStringList files = QFileDialog::getOpenFileNames(this, QString(), QString(), Txt(kTxtDateiFilter));
  // A cancelled dialog returns an empty list, so nothing is opened. OpenRecording reports its own
  // failures, and the files after a bad one are still tried.
  for (const QString& f : files) OpenRecording(f);
}

void TKurvanaForm::addWithDialog() {
  TXYForm* w = ActiveRecording();
  // Tested before the dialog appears, so the user is not asked for files that have no recording to
  // go into.
  if (!w) return;
  AddCurves(*w, QFileDialog::getOpenFileNames(this, QString(), QString(), Txt(kTxtDateiFilter)));
}

void TKurvanaForm::computedCurveWithDialog() {
  TXYForm* w = ActiveRecording();
  if (!w) return;
  TInputQueryWithHelpForm query(*this, Txt(kTxtBerechneteKurve), Txt(kTxtAusdruck), kHelpBearbeiten);
  if (platform::ui::execModal(query) != QDialog::Accepted) return;
  // The text goes on unchecked, even when empty; AddComputedCurve shows a message if the
  // expression is refused.
  AddComputedCurve(*w, query.value());
}

void TKurvanaForm::exportPictureWithDialog() {
  TXYForm* w = ActiveRecording();
  if (!w) return;
  QString selected;
  QString file = QFileDialog::getSaveFileName(this, QString(), QString(), Txt(kTxtBildFilter), &selected);
  if (file.isEmpty()) return;
  // The chosen filter decides only when the name has no extension: "chart" becomes "chart.bmp"
  // under a filter containing bmp and "chart.svg" under any other. "chart.1" already counts as
  // having one and stays as typed.
  if (QFileInfo(file).suffix().isEmpty()) file += selected.contains(QLatin1String("bmp")) ? ".bmp" : ".svg";
  try {
    w->ExportAsPicture(file);
  } catch (const std::exception& e) {
    errorBox(this, Txt(kTxtExportFehler) + '\r' + platform::ui::fromCp1252(e.what()));
  }
}

void TKurvanaForm::exportTableWithDialog() {
  TXYForm* w = ActiveRecording();
  if (!w) return;
  QString selected;
  QString file = QFileDialog::getSaveFileName(this, QString(), QString(), Txt(kTxtTabellenFilter), &selected);
  if (file.isEmpty()) return;
  // Same rule as for pictures: "values" becomes "values.dbf" if the filter names .dbf, otherwise
  // "values.txt".
  if (QFileInfo(file).suffix().isEmpty()) file += selected.contains(QLatin1String(".dbf")) ? ".dbf" : ".txt";
  try {
    w->ExportAsTable(file);
  } catch (const std::exception& e) {
    errorBox(this, Txt(kTxtExportFehler) + '\r' + platform::ui::fromCp1252(e.what()));
  }
}

void TKurvanaForm::ShowHelp(int context) {
  platform::ui::HelpRequest request;
  // The file name comes from the program's texts, so it can differ by language, and the file is
  // expected in the program folder.
  request.file = platform::programFolder() + "/" + Txt(kTxtHilfedatei).toStdString() + ".chm";
  // Zero is no page number but asks for the help file's opening topic.
  request.command = context ? platform::ui::kHelpContext : platform::ui::kHelpDisplayTopic;
  request.context = static_cast<std::uint32_t>(context);
  // Without the pages a clear message, never silence.
  if (!platform::ui::showHelp(request))
    errorBox(this, Txt(kTxtHilfeFehlt).arg(QString::fromStdString(request.file)));
}

void TKurvanaForm::showAbout() {
  TAboutBox box(this);
  platform::ui::execModal(box);
}

}  // namespace viewer::ui
