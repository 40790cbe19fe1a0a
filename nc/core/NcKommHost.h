#pragma once
// What the NC communication window asks of the program that holds it: the
// open project with its archive settings and the controller's
// identification, the controller link, the windows of the project view, the
// dialogs of the transfers and of the NC properties, and the open NC
// editors. tarvos32's NC windows implement it; tests use a fake.

#include <string>

namespace project::model {
class CArchivEinstellungen;
class CProjKonfig;
}  // namespace project::model

namespace nc {

class NcLink;

// The values of the NC properties sheet.
struct NcProperties {
  int archiveActive = 0;         // check box 6555
  int archiveSource = 0;         // check box 6556
  bool archiveAvailable = true;  // every program file exists and the controller has archive memory
  std::string memoryReport;      // shown in 6559
  int autoParamInfo = 1;         // check box 6557
  int autoHighlight = 1;         // check box 6558
};

class NcKommHost {
 public:
  virtual ~NcKommHost() = default;
  // The open project with its current controller.
  virtual const project::model::CProjKonfig& Project() const = 0;
  // The current controller's archive settings; null outside the controller level.
  virtual project::model::CArchivEinstellungen* ArchiveSettings() = 0;
  // The item of key in the controller's identification text: 0 found, -1 no
  // such key, -2 an empty item.
  virtual int GetIdentItem(const std::string& key, std::string& value) const = 0;
  // The controller link; null in a program without one.
  virtual NcLink* Link() = 0;
  // The project window comes to the front and closes the NC windows
  // (komm::kCloseNcWindows) or the R-parameter windows (komm::kCloseRParamWindows).
  virtual void RequestWindowsClose(int which) = 0;

  // The choice of the transfer dialog (komm::Choice) for the list of programs.
  virtual int ChooseTransfer(const std::string& list, bool fetchPossible) = 0;
  // The transfer progress dialog: shown, its text replaced, closed.
  virtual void ShowProgress(const std::string& text) = 0;
  virtual void SetProgressText(const std::string& text) = 0;
  virtual void CloseProgress() = 0;
  // The NC properties sheet; true on OK with the values taken back.
  virtual bool EditProperties(NcProperties& values) = 0;
  // The open NC editors take the switches at once: the parameter information
  // pop-up its switch; when highlighting changed, every editor colours its
  // whole text or stops colouring and empties its undo buffer.
  virtual void ApplyEditorSwitches(bool autoParamInfo, bool highlightChanged, bool autoHighlight) {
    (void)autoParamInfo;
    (void)highlightChanged;
    (void)autoHighlight;
  }

  // The open NC editor of a slot: whether it holds unsaved changes; asked to
  // save, let go of the link and close.
  virtual bool EditorNeedsSave(int slot) {
    (void)slot;
    return false;
  }
  virtual void SaveAndCloseEditor(int slot) { (void)slot; }
};

}  // namespace nc
