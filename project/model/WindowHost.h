#pragma once
// What a window kind of the controller level gets from the program that shows
// it: the project environment, the open project, the controller link and the
// frame its windows live in. tarvos32's application object implements it; an
// area's ui part receives it in its registerWindows() and keeps the
// reference, asking for the project and the link only when a window opens.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "project/model/FrameCompanion.h"
#include "project/model/ProjectEnvironment.h"

class QMdiArea;

namespace ctrllink {
class CReceiverProtoWnd;
}
namespace viewer::client {
class RecordingViewerClient;
}

namespace project::model {

class CArchivEinstellungen;
class CProjKonfig;

class WindowHost {
 public:
  virtual ~WindowHost() = default;
  virtual ProjectEnvironment& Environment() = 0;
  // The open project with its current controller; null while none is open.
  virtual CProjKonfig* ProjectConfig() const = 0;
  // The link to the controllers; null in programs without one.
  virtual ctrllink::CReceiverProtoWnd* Receiver() const = 0;
  // Where the windows of the controller level are shown.
  virtual QMdiArea* WindowArea() const = 0;
  // Help of a window kind by its help key ("ku", "xy", ...): its topic
  // (context 0) or a context.
  virtual void ShowKindHelp(const std::string& key, std::uint32_t context) {
    (void)key;
    (void)context;
  }
  // The introduction help of a window kind: when its switch is set, or forced.
  virtual void ShowIntroduction(const std::string& key, bool force) {
    (void)key;
    (void)force;
  }
  // A window that lives beside the main frame; the host keeps it until the
  // program ends and destroys it before the link.
  virtual void AddFrameCompanion(std::unique_ptr<FrameCompanion> companion) = 0;

  // How the project's NC communication window is made (the NC side sets it
  // once); the project configuration asks for a new one on every entry into
  // the controller level.
  virtual void SetNcCommWindowFactory(std::function<std::unique_ptr<NcCommWindow>()> factory) {
    (void)factory;
  }
  // The current controller's archive settings; null outside the controller level.
  virtual CArchivEinstellungen* ArchiveSettings() const { return nullptr; }
  // The item of key in the connected controller's identification text: 0
  // found, -1 no such key, -2 an empty item.
  virtual int GetIdentItem(const std::string& key, std::string& value) const {
    (void)key;
    (void)value;
    return -1;
  }
  // The project window comes to the front and closes the windows of a kind
  // (posted to its view, so it happens after the caller's step).
  virtual void RequestKindClose(int kind) { (void)kind; }
  // The NC editor's caret in the status bar: line and column (1-based, -1
  // none) and the mode text ("INS", "OVR" or empty).
  virtual void SetCaretStatus(int line, int column, const std::string& mode) {
    (void)line;
    (void)column;
    (void)mode;
  }
  // Help of a window kind from its help file `fileNumber` (1 or 2): its topic
  // (context 0) or a context.
  virtual void ShowKindHelpFile(const std::string& key, int fileNumber, std::uint32_t context) {
    (void)fileNumber;
    ShowKindHelp(key, context);
  }
  // The main frame's recording status: the controller's status digit, -1
  // when no connected recording window updates it.
  virtual void SetRecordingStatus(int status) { (void)status; }
  // The recording viewer's automation object; null in programs without one.
  virtual viewer::client::RecordingViewerClient* RecordingViewer() { return nullptr; }
  // The project window's frame becomes the active window.
  virtual void ActivateProjectWindow() {}
  // 1 when the current controller's firmware blocks the menu command; a
  // window with menus of its own disables it there as the main frame does.
  virtual int IsMenuCommandBlocked(std::uint32_t id) const {
    (void)id;
    return 0;
  }
};

}  // namespace project::model
