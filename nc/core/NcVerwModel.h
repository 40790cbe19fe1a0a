#pragma once
// The NC program management window without its widgets: the mask window
// list read from "nc1_standard.bin" with the axis texts, the window layout
// kept in "nc.ini", the action that opens a slot's program, the slots whose
// program file is missing, and the window's part in the controller link
// (registration and online count, answered like an editor's).
//
// The window file is built from "rpwin_muster.ini" before the document
// opens (PrepareManagementWindow). No widgets; the view implements the host.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "masks/core/CFensterliste.h"
#include "masks/core/CTextTabelle.h"
#include "nc/core/NcProgramTable.h"
#include "platform/msg/MsgTypes.h"
#include "project/model/FensterLayout.h"

namespace project::model {
class CProjKonfig;
}
namespace masks {
class CRParamFensterGenerator;
}

namespace nc {

class NcLink;

class NcVerwHost {
 public:
  using Hwnd = platform::msg::Hwnd;
  virtual ~NcVerwHost() = default;
  // Where the link posts the window's notifications.
  virtual Hwnd ViewWindow() const = 0;
  // The link; null in a program without one.
  virtual NcLink* Link() = 0;
  // Posts an acknowledgement to the link's window; false when it cannot.
  virtual bool PostAck(Hwnd linkWindow, std::uint32_t message) = 0;
  // The NC communication window's online counter.
  virtual bool CommOnline() const = 0;
  virtual void CountIn() = 0;
  virtual void CountOut() = 0;
  // The program of a slot from the communication window's table.
  virtual std::optional<NcProgramEntry> Program(int slot) const = 0;
  virtual bool RParamWindowsOpen() const = 0;
  // Opens the program in its editor, or activates the editor open on it.
  virtual void OpenProgram(const std::string& path, const NcProgramEntry& program) = 0;
  // Closes every management window once the current message has been handled.
  virtual void CloseManagementWindows() = 0;
};

// The slots of the current controller with an active program.
int ActiveProgramCount(const project::model::CProjKonfig& project);
// Steps before the document opens: the template section "NC-Hauptfenster"
// (else "Uebergeordnet", else 6120) and the window file "nc1_standard.bin"
// (6119 when it is not built). A verw::Prepare code.
int PrepareManagementWindow(const project::model::CProjKonfig& project, int clientWidth, int clientHeight);

struct MissingProgram {
  int slot = -1;
  std::string title;  // the slot's display title
};

class NcVerwModel {
 public:
  using Hwnd = platform::msg::Hwnd;

  // Reads the template, the axis texts, the window file and the layout;
  // failures are shown (6114, 6121, 6122) and leave the document empty or at
  // its default layout.
  NcVerwModel(const project::model::CProjKonfig& project, NcVerwHost& host);
  ~NcVerwModel();
  NcVerwModel(const NcVerwModel&) = delete;
  NcVerwModel& operator=(const NcVerwModel&) = delete;

  int ErrorState() const { return x_errorState; }
  int ErrorCode() const { return x_errorCode; }
  int SlotCount() const { return x_slotCount; }
  const std::string& Folder() const { return x_folder; }
  const std::string& SettingsPath() const { return x_settingsPath; }
  masks::CFensterliste& List() { return x_list; }
  project::model::CFensterLayout& Layout() { return x_layout; }

  // The number the next frame shows; taken, it is 1 again.
  void SetNextWindow(int number) { x_nextWindow = number; }
  int TakeNextWindow();
  // The windows the layout marks active that a new document shows again
  // (numbers above 1 with controls).
  std::vector<int> WindowsToReopen() const;
  // At closing: the open windows are the active ones.
  void MarkOpenWindows(const std::vector<int>& numbers);
  // Writes the layout when the document loaded; 0 or the writer's code.
  int SaveLayout() const;

  // The slot that window `number` opens, -1 for none.
  int SlotOfWindow(int number) const;
  // The action "FensterOeffnen": opens the program of the slot of window
  // `number`, when it has one. Returns 0.
  int OpenWindow(int number);
  // Active slots whose program file does not exist, in slot order.
  std::vector<MissingProgram> MissingPrograms() const;
  // Runs the events of the control with that notification code, their
  // actions from the first on, conditions left aside; true when one matched.
  static bool RunEvents(masks::ControlEintrag& control, std::uint32_t code);

  // The link: registration flag (-1 before, 1 registered, 0 released) and online flag.
  int Registration() const { return x_registration; }
  bool Online() const { return x_online; }
  void Register();
  void ReleaseLink();
  void GoOnline();
  // Counts out; with R-parameter windows open, the management windows close.
  void GoOffline();
  void OnConnect(std::uint32_t ackMessage);
  void OnDisconnect(std::uint32_t ackMessage);
  // The link's notifications; false for any other message.
  bool OnLinkMessage(std::uint32_t message, platform::msg::WParam wParam);

 private:
  void LoadWindowFile();
  void LoadLayout();
  void ShowLoadError(int text, int state, int code) const;
  bool PostAck(std::uint32_t message) const;

  const project::model::CProjKonfig& x_project;
  NcVerwHost& x_host;
  int x_axisCount = 0;
  int x_slotCount = 0;
  int x_nextWindow = 1;
  project::model::CFensterLayout x_layout;
  masks::CTextTabelle x_texts;
  std::string x_settingsPath;
  std::string x_folder;
  std::unique_ptr<masks::CRParamFensterGenerator> x_generator;
  int x_registration = -1;
  bool x_online = false;
  int x_errorState = 0;
  int x_errorCode = 0;
  masks::CFensterliste x_list;
};

}  // namespace nc
