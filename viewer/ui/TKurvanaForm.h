#pragma once
// The viewer's main window: the MDI frame of the recording windows with the
// menus, actions and tool bar, the recent files, the internal curve
// clipboard and the docked description window. It opens files from the
// command line, the open dialog and later starts, saves recordings by their
// extension, and asks each recording window before the program closes.

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

#include "platform/settings/RecentFileList.h"
#include "platform/ui/MdiFrame.h"
#include "viewer/ui/ViewerSettings.h"

class QAction;
class QDockWidget;
class QMenu;
class QPlainTextEdit;

namespace viewer {
class TKurve;
class TKurven;
}  // namespace viewer

namespace viewer::ui {

class TAufzeichnungseinstellungsForm;
class TEinstellungForm;
class TQRForm;
class TXYForm;

class TKurvanaForm : public platform::ui::MdiFrame {
  Q_OBJECT
 public:
  explicit TKurvanaForm(QString programPath, QWidget* parent = nullptr);
  ~TKurvanaForm() override;

  // Start-up: the association question (once), then, at the first showing,
  // the stored window state, the display options and the files named by
  // the arguments (other arguments are ignored).
  void AskAssociations();
  void RestoreState();
  void OpenArguments(const QStringList& args);

  // What the menus, the tool bar, the automation object and later starts ask
  // of the main window.
  TXYForm* OpenRecording(const QString& file);
  TXYForm* NewRecording();
  bool SpeichernUnter(TXYForm& window, const QString& file);
  // Save as chosen in the dialog: a GRF that would change the time base is
  // first offered as GRA (Yes), saved anyway (No) or not saved (Cancel).
  bool SaveAs(TXYForm& window, QString file);
  void AddCurves(TXYForm& window, const QStringList& files);
  void CopyToClipboard(TXYForm& window);
  void CopyCurve(TXYForm& window);
  bool PasteCurve(TXYForm& window);
  void AddComputedCurve(TXYForm& window, const QString& formula);
  void SaveWithDialog(TXYForm& window);
  void AssignColours(TKurven& kurven, int index);
  // Closes the windows activated longest ago while more are open than allowed.
  void ApplyWindowLimit();
  // The settings dialog and the report, made once with the window.
  TEinstellungForm& SettingsForm();
  TQRForm& Report();
  TAufzeichnungseinstellungsForm& CurveSettings();
  // Edits of the description window go into the recording it shows.
  void CommitDescription() { commitDescription(); }

  // Called by the recording windows.
  void RecordingWindowOpened(TXYForm& window);
  void RecordingWindowClosed(TXYForm& window);
  void RecordingWindowActivated(TXYForm& window);
  void RecordingChanged(TXYForm& window, int reason);
  bool Closing() const { return closing_; }

  // Automation: SHOW (also for files of a later start), and the options and
  // the language as the settings dialog switches them (stored at once,
  // applied to every window).
  void ShowToUser();
  void SetOption(const OptionDef& option, bool on);
  void SpracheEinstellen(const QString& code, bool announce);
  // Clients holding objects: closing then asks, or minimises instead.
  void SetAutomationClients(int count) { automationClients_ = count; }
  int AutomationClients() const { return automationClients_; }
  // Started by the bus for a client: shown minimised, and ends with the last
  // client unless the program was shown to the user meanwhile.
  void StartForAutomation();
  void SetStartedForAutomation(bool on) { startedForAutomation_ = on; }
  bool EndsWithLastClient() const { return startedForAutomation_; }

  // Recording windows, the one activated last first.
  QList<TXYForm*> RecordingWindows() const;
  TXYForm* ActiveRecording() const;
  ViewerSettings& Settings() { return settings_; }
  platform::settings::RecentFileList& RecentFiles() { return recent_; }
  QAction* Action(const char* name) const;
  QMenu* DateiMenu() const { return dateiMenu_; }
  QDockWidget* DescriptionWindow() const { return description_; }
  const QString& ProgramPath() const { return programPath_; }
  // The help page of the context in the language's pages; 0: the contents.
  void ShowHelp(int context);

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QAction* makeAction(const char* name, int text, int hint, bool enabled);
  void buildActions();
  void buildMenus();
  void buildToolBar();
  void buildDescriptionWindow();
  void connectActions();
  void connectViewActions();
  void setRecordingActionsEnabled(bool on);
  void rebuildRecentMenu();
  void toggleDisplayOption(const char* option, bool on);
  void bindDescription(TXYForm* window);
  void commitDescription();
  void openWithDialog();
  void addWithDialog();
  void computedCurveWithDialog();
  void exportPictureWithDialog();
  void exportTableWithDialog();
  void showAbout();
  void saveState();
  bool closeAllRecordings();
  bool keepRunningForClients();

  QString programPath_;
  ViewerSettings settings_;
  platform::settings::RecentFileList recent_;
  std::unique_ptr<TKurve> clipboardCurve_;
  double clipboardInterval_ = 0.0;
  bool stateRestored_ = false;
  bool closing_ = false;
  std::unique_ptr<TEinstellungForm> einstellung_;
  std::unique_ptr<TQRForm> report_;
  std::unique_ptr<TAufzeichnungseinstellungsForm> curveSettings_;
  int automationClients_ = 0;
  bool startedForAutomation_ = false;
  bool minimiseWhenShownNormal_ = false;
  QMenu* dateiMenu_ = nullptr;
  QMenu* optionenMenu_ = nullptr;
  QMenu* fensterMenu_ = nullptr;
  QAction* trennerMenuItem_ = nullptr;
  QList<QAction*> recentEntries_;
  QDockWidget* description_ = nullptr;
  QPlainTextEdit* descriptionMemo_ = nullptr;
  QPointer<TXYForm> descriptionBound_;
  QList<TXYForm*> activationOrder_;
};

}  // namespace viewer::ui
