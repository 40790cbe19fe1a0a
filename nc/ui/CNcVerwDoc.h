#pragma once
// The document of the NC program management window: the window list,
// layout and link state of NcVerwModel, the frames that show its windows,
// and its commands (back to the project, NC properties, close). Its first
// view is the link's listener.

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

#include "nc/core/NcVerwModel.h"
#include "platform/ui/CommandMap.h"

namespace project::model {
class WindowHost;
}

namespace nc {
class CNcKommWnd;
}

namespace nc::ui {

class CMDINcVerwFrameWnd;
class CNcVerwVw;
class NcEditorWindows;
class NcVerwWindows;

class CNcVerwDoc : public QObject, public NcVerwHost {
  Q_OBJECT
 public:
  CNcVerwDoc(project::model::WindowHost& host, NcEditorWindows& editors, NcVerwWindows& windows);
  // Writes the layout into "nc.ini" when the document loaded.
  ~CNcVerwDoc() override;

  NcVerwModel& model() { return *x_model; }
  platform::ui::CommandMap& commands() { return x_commands; }
  project::model::WindowHost& host() { return x_host; }
  NcVerwWindows& windows() { return x_windows; }
  const std::string& title() const { return x_title; }
  void SetTitle(const std::string& title) { x_title = title; }

  // The frame of window 1, then the windows the layout marks active; false
  // when no frame could be made.
  bool OnOpenDocument();
  // Marks the open windows in the layout and closes every frame.
  void OnCloseDocument();
  bool closed() const { return x_closed; }
  // Closes the frame showing window n, or opens one for it.
  void ToggleWindow(int number);
  std::vector<CMDINcVerwFrameWnd*> frames() const;
  CNcVerwVw* firstView() const { return x_firstView.data(); }
  void ActivateFrames();

  // A frame is closing: the registered view lets go of the link; once every
  // frame closes, the document closes.
  void FrameClosing(CMDINcVerwFrameWnd& frame);

  // NcVerwHost
  Hwnd ViewWindow() const override;
  NcLink* Link() override;
  bool PostAck(Hwnd linkWindow, std::uint32_t message) override;
  bool CommOnline() const override;
  void CountIn() override;
  void CountOut() override;
  std::optional<NcProgramEntry> Program(int slot) const override;
  bool RParamWindowsOpen() const override;
  void OpenProgram(const std::string& path, const NcProgramEntry& program) override;
  void CloseManagementWindows() override;

 private:
  CMDINcVerwFrameWnd* CreateFrame(int number);
  void BuildCommands();
  CNcKommWnd* Comm() const;

  project::model::WindowHost& x_host;
  NcEditorWindows& x_editors;
  NcVerwWindows& x_windows;
  std::unique_ptr<NcVerwModel> x_model;
  platform::ui::CommandMap x_commands;
  std::vector<QPointer<CMDINcVerwFrameWnd>> x_frames;
  QPointer<CNcVerwVw> x_firstView;
  std::string x_title;
  bool x_closed = false;
};

}  // namespace nc::ui
