#pragma once
// The NC editors of the current controller (the NC kind of the window-kind
// registry): opening a program in its editor, reopening the editors that
// were open at the last close, closing them all, and the two companions
// that follow the active editor's caret (parameter information, function
// list), created by the first editor that needs them and destroyed with
// the last editor.

#include <QObject>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include "nc/core/NcProgramTable.h"

namespace project::model {
class WindowHost;
class WindowKindRegistry;
}  // namespace project::model

namespace nc {
class CNcKommWnd;
class NcLink;
class ReceiverNcLink;
}  // namespace nc

namespace nc::ui {

class CMDINcHelpWnd;
class CNCvw;
class CParamInfoWnd;
class CFctListDlg;
class NcVerwWindows;
class CNcCompileResultDlg;

class NcEditorWindows : public QObject {
 public:
  NcEditorWindows(project::model::WindowHost& host, const project::model::WindowKindRegistry& kinds);
  ~NcEditorWindows() override;

  // The project window's request for the NC windows: the editors recorded
  // at the last close and the program management window.
  void OpenNcWindows();
  // The program management window that OpenNcWindows opens (null: none).
  void SetManagement(NcVerwWindows* management) { x_management = management; }
  // Opens the program in an editor (or activates the slot's editor); null
  // when it was refused or could not be read. window: the number its
  // placement is kept under (-1: the next free one).
  CMDINcHelpWnd* OpenNcProgram(const std::string& path, const NcProgramEntry& entry, int window = -1);
  // Records, saves (after the question) and closes every editor; false
  // when the user cancelled a save question (that editor stays open).
  bool CloseNcEditorWindows();
  // The NC properties' switches, taken by every open editor at once.
  void ApplyEditorSwitches(bool autoParamInfo, bool highlightChanged, bool autoHighlight);
  // The communication window's questions about the editor of a slot.
  bool EditorNeedsSave(int slot) const;
  void SaveAndCloseEditor(int slot);
  bool isOpen() const { return !editors().empty(); }
  bool isActive() const;
  std::vector<CMDINcHelpWnd*> editors() const;

  CNcKommWnd* Comm() const;
  NcLink* Link();
  bool RParamWindowsOpen() const;

  // The close command of an editor; going offline with R-parameter windows
  // open (after the current message).
  void CloseEditor(CNCvw& view);
  void CloseEditorOffline(CNCvw& view);
  // Where the editor stands and its first visible line, into "nc.ini".
  void StorePlacement(CMDINcHelpWnd& frame);
  void EditorClosing(CMDINcHelpWnd& frame);

  void ShowParamInfo(CNCvw& view);
  void HideParamInfo();
  void HidePopups();
  void ShowFunctionList(CNCvw& view);
  void ViewFocused(CNCvw& view);
  // Shows or refreshes the compile result of a view in the result window.
  void ShowResult(CNCvw& view);
  CNcCompileResultDlg* resultWindow() const;
  CParamInfoWnd* paramInfo() const;
  CFctListDlg* functionList() const;

 private:
  void CreateCompanions(CNCvw& view);
  void WatchWindowArea();
  void PlaceResultWindow(CNcCompileResultDlg& window, const CNCvw& view) const;
  int NextWindowNumber() const;

  project::model::WindowHost& x_host;
  const project::model::WindowKindRegistry& x_kinds;
  std::vector<QPointer<CMDINcHelpWnd>> x_editors;
  std::unique_ptr<ReceiverNcLink> x_link;
  QPointer<CParamInfoWnd> x_info;
  QPointer<CFctListDlg> x_list;
  QPointer<CNcCompileResultDlg> x_result;
  bool x_watching = false;
  NcVerwWindows* x_management = nullptr;
};

}  // namespace nc::ui
