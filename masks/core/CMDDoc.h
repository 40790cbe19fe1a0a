#pragma once
// A parameter mask document: the windows of one mask family (machine data
// or R-parameters) of the current controller with one definition table per
// panel holding the current values, the family's texts, the window layout,
// the configuration, the comparison lists and the exchange with the
// controller. The document logic runs without widgets: views are reached
// through CMDvw, dialogs through MDocUi, message boxes through project/model's
// message sink, the link through MaskLink.

#include <memory>
#include <string>
#include <vector>

#include "masks/core/CFensterliste.h"
#include "masks/core/CMDKonfigDlg.h"
#include "masks/core/CMDvw.h"
#include "masks/core/CTextTabelle.h"
#include "masks/core/MaskLink.h"
#include "masks/core/MaskenSatz.h"
#include "records/CParamDefTabelle.h"
#include "project/model/FensterLayout.h"
#include "project/model/Messages.h"

namespace platform::msg {
class Clock;
class MessageWindow;
}  // namespace platform::msg

namespace masks {

class CMDatenKommWnd;
class MDocUi;
class MaskProgress;

// One line of the difference and axis comparison lists.
struct DifferenceEntry {
  int number = 0;
  int panel = 0;
  std::string fileValue;
  std::string documentValue;
  std::string controllerValue;
};

// What a document is opened with.
struct DocSetup {
  MaskenSatz* maskSet = nullptr;      // not owned; null: nothing is loaded
  std::string controllerFolder;       // ends in '/'
  std::string languagePrefix = "d_";  // "d_" or "e_"
  int axisCount = 0;
  std::string controllerType;                          // shown in the comparison list
  const project::model::CProjKonfig* project = nullptr;  // given to the connect check
  MDocUi* ui = nullptr;
  MaskLink* link = nullptr;
  platform::msg::Clock* clock = nullptr;
};

class CMDDoc {
 public:
  CMDDoc(DocSetup setup, int prefixTextId, int listTitleTextId);
  virtual ~CMDDoc();
  CMDDoc(const CMDDoc&) = delete;
  CMDDoc& operator=(const CMDDoc&) = delete;

  // --- life (CMDDoc.cpp, CMDDocLoad.cpp) -------------------------------------
  int Load();
  int GetLoadResult() const { return loadResult_; }
  // False when the document refuses to open; opens the windows the layout
  // marks active and creates the communication window.
  bool OnNewDocument();
  // True when the document closed (its frames were asked to close).
  bool OnCloseDocument();
  bool CanCloseFrame(CMDvw& view);
  // Asks whether to save (Yes/No); false when a save was asked for and failed:
  // the document then stays open with its edits.
  bool SaveModified();
  // The project's close: asks again after a failed save until the tables
  // are written or the user discards them.
  void SaveModifiedUntilDone();
  int SaveTables();
  int CommitModifiedEdits(CMDvw& view);
  void OnSave();
  void OnCloseAll();
  void OnShowMainWindow();
  bool IsModified() const { return modified_; }
  bool IsClosed() const { return closed_; }
  // Writes the binary files (when compiled) and the layout; run once, at
  // destruction or before it.
  void WriteFilesAtClose();

  // --- configuration (CMDDocLoad.cpp) ----------------------------------------
  int SelectConfiguration(std::string& textFile, int& listIndex);
  void OnChangeConfiguration();
  bool OnUpdateChangeConfiguration() const;
  CMDKonfigDlg& Konfig() { return *konfig_; }

  // --- views and windows (CMDDocWindows.cpp) ---------------------------------
  void AddView(CMDvw* view);
  void RemoveView(CMDvw* view);
  const std::vector<CMDvw*>& Views() const { return views_; }
  CMDvw* FindView(int number) const;
  void OpenWindow(int number);
  void CloseWindow(int number);
  int RefreshWindow(CMDvw* view, ControlEintrag& control, int number, int panel, double value);
  void RefreshAllViews();
  void ClearChangeMarks();
  void ClearTransferMarks();
  std::vector<RecordList> CollectChangedDefinitions();
  int GetPanelNumber(int panel) const;
  void GetNumbersInGroupOrder(std::vector<int>& out, int panel, int& result) const;
  std::string CaptionOf(const FensterEintrag& window) const;
  int GetNextWindow() const { return nextWindow_; }
  // The window a new frame shows: the number given to the last OpenWindow.
  int TakeNextWindow() const { return nextWindow_; }
  project::model::CFensterLayout& Layout() { return layout_; }

  // --- values (CMDDocValues.cpp) ---------------------------------------------
  int GetValue(int number, int panel, CVariant& value) const;
  int GetValueText(int number, int panel, std::string& text) const;
  int GetParamTexts(int number, int panel, std::string& description, std::string& value,
                    std::string& unit) const;
  int GetDecimals(int number, int panel, int& decimals) const;
  int GetLimits(int number, int panel, double& minimum, double& maximum) const;
  int GetWidth(int number, int panel, int& width) const;
  int GetTableValueText(const std::vector<CParamDefTabelle>& tables, int number, int panel,
                        std::string& text) const;
  int SetValue(CMDvw* view, int number, int panel, const CVariant& value);
  int SetValueFromText(int number, int panel, const std::string& text);
  int SetDisplayValueFromText(int number, int panel, const std::string& text);
  void MarkWindowChanged(CMDvw* view);
  int GetWindowFlags(int number) const;
  ParamDefEintrag* FindParamDef(int number, int panel);
  const ParamDefEintrag* FindParamDef(int number, int panel) const;
  // -4 after message 2038 when a table failed; the tables are limited to the value maps.
  int LoadPanelTables(std::vector<CParamDefTabelle>& tables);

  // --- lists (CMDDocLists.cpp) -----------------------------------------------
  const std::vector<DifferenceEntry>& BuildDifferenceList(int mode);
  void BuildCompareList(int mode);
  bool FindComboText(int number, int panel, const std::string& valueText, std::string& text) const;
  void OnAxisComparison();
  bool OnUpdateAxisComparison(bool& checked) const;
  const std::vector<std::string>& CompareLines() const { return compareLines_; }
  const std::vector<int>& CompareColumns() const { return compareColumns_; }
  const std::vector<std::string>& AxisLines() const { return axisLines_; }
  const std::vector<int>& AxisColumns() const { return axisColumns_; }
  const std::vector<DifferenceEntry>& Differences() const { return differences_; }
  const std::vector<DifferenceEntry>& AxisDifferences() const { return axisDifferences_; }
  void ClearCompareLines() { compareLines_.clear(); }

  // --- handlers and value entry (CMDDocHandlers.cpp, CMDDocEntry.cpp) --------
  int SpeicherComboWert(CMDvw* view, ControlEintrag& control);
  int SetzeWertMdatum(CMDvw* view, ControlEintrag& control, int number, int panel, double value);
  int LeerFunktion() { return 0; }
  int FensterOeffnen(CMDvw* view, int number);
  int PruefMDatum(CMDvw* view, ControlEintrag& control, int number, int panel, char op);
  int SetzeBitMdatum(CMDvw* view, ControlEintrag& control, int number, int panel, double mask, bool set);
  int SendeWertMdatum(CMDvw* view, ControlEintrag& control, int number, int panel);
  int HoleWertMdatum(CMDvw* view, ControlEintrag& control, int number, int panel);
  void OnSingleWriteDone(std::uint32_t code, std::uint32_t value);
  void OnSingleReadDone(std::uint32_t code, std::uint32_t value);
  int CommitEdit(CMDvw& view, int id);
  void RevertEdit(CMDvw& view, int id);
  void ShowValueError(const ControlEintrag& control, int number, int panel, const CVariant& value,
                      const std::string& text, bool valueGiven, int code);
  ControlEintrag* FindControl(CMDvw& view, int id);

  // --- printing (MaskPrintListing.cpp builds the lines) ----------------------
  // Null until printing was prepared once.
  const std::vector<std::string>* PrintLines() const { return hasPrintLines_ ? &printLines_ : nullptr; }
  void SetPrintLines(std::vector<std::string> lines) {
    printLines_ = std::move(lines);
    hasPrintLines_ = true;
  }
  int GetCurrentPage() const { return currentPage_; }
  void SetCurrentPage(int page) { currentPage_ = page; }

  // --- parts ------------------------------------------------------------------
  CFensterliste* GetFensterliste() { return list_.get(); }
  std::vector<CParamDefTabelle>& GetParamDefTabellen() { return tables_; }
  CTextTabelle& Texts() { return *texts_; }
  CMDatenKommWnd* Komm() { return komm_.get(); }
  MaskenSatz* GetMaskSet() const { return set_; }
  MaskLink* Link() const { return link_; }
  MDocUi* Ui() const { return ui_; }
  const project::model::CProjKonfig* Project() const { return setup_.project; }
  platform::msg::Clock* Clock() const { return setup_.clock; }
  int GetPanelCount() const { return panelCount_; }
  int GetAxisCount() const { return axisCount_; }
  const std::string& ControllerFolder() const { return setup_.controllerFolder; }
  const std::string& MessagePrefix() const { return prefix_; }
  const std::string& ListTitle() const { return listTitle_; }
  const std::string& GetTitle() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }
  bool IsOutOfStep() const { return outOfStep_; }
  void SetOutOfStep(bool on) { outOfStep_ = on; }
  bool RefreshRequested() const { return refresh_; }
  void RequestRefresh() { refresh_ = true; }
  bool IsConnected() const { return link_ && link_->IsConnected(); }
  bool WritesBinaryFiles() const { return writeBinary_; }
  const CMDKonfigDlg::Selection& Configuration() const { return configuration_; }
  // The upper-cased definition file name of a panel: the request's panel name.
  std::string PanelRequestName(int panel) const;
  // Shows the document's message: the prefix, the texts, the link's text for (code, value).
  int Tell(project::model::Message message);
  bool Ask(project::model::Message message);  // Yes/No, true for Yes
  void TellLinkError(int textId, std::uint32_t code, std::uint32_t value);

 protected:
  DocSetup setup_;

 private:
  void CreateParts();
  int LoadTexts(const std::string& textFile);
  int LoadWindows(int listIndex);
  int LoadBinaryStandard();
  int LoadLimitedTables();
  void ReadLayoutFile();
  void ShowLoadError(int code, int sub);
  bool BinaryFilesExist() const;
  void SetCaption(FensterEintrag& window, bool withChanged, bool withSent);
  void ShowCurrentValue(CMDvw& view, const ControlEintrag& control);
  int ParseEntry(CMDvw& view, const ControlEintrag& control, CVariant& value);
  void RunSingleProgress(int textId);
  bool SingleTransferAllowed(int panel);
  void TellUndefined(int textId, int number, int panel);
  platform::msg::Hwnd SingleTarget(CMDvw* view, const ControlEintrag& control);
  std::string ShownValue(int number, int panel, const std::string& text) const;
  void FillCompareLine(const DifferenceEntry& e, int mode);

  MaskenSatz* set_ = nullptr;
  std::vector<std::string> printLines_;
  bool hasPrintLines_ = false;
  int currentPage_ = 0;
  int axisCount_ = 0;
  int panelCount_ = 1;
  std::vector<int> changedSinceExchange_;
  std::vector<int> changedSinceSaved_;
  bool refresh_ = false;
  int nextWindow_ = kMainWindowNumber;
  project::model::CFensterLayout layout_;
  std::unique_ptr<CTextTabelle> texts_;
  std::unique_ptr<CMDatenKommWnd> komm_;
  std::vector<std::string> compareLines_;
  std::vector<std::string> axisLines_;
  std::vector<int> compareColumns_;
  std::vector<int> axisColumns_;
  std::unique_ptr<MaskProgress> singleProgress_;
  std::unique_ptr<platform::msg::MessageWindow> singleTarget_;  // single transfers of views without targets
  std::vector<DifferenceEntry> differences_;
  std::vector<DifferenceEntry> axisDifferences_;
  bool outOfStep_ = false;
  std::string prefix_;
  std::string listTitle_;
  std::string title_;
  std::vector<CParamDefTabelle> tables_;
  bool singleRead_ = false;
  int loadResult_ = 0;
  bool writeBinary_ = false;
  bool filesWritten_ = false;
  bool modified_ = false;
  bool closed_ = false;
  CMDKonfigDlg::Selection configuration_;
  std::unique_ptr<CMDKonfigDlg> konfig_;
  std::unique_ptr<CFensterliste> list_;
  std::vector<CMDvw*> views_;
  MDocUi* ui_ = nullptr;
  MaskLink* link_ = nullptr;

  static constexpr int kMainWindowNumber = 1;
};

}  // namespace masks
