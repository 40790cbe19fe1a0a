#pragma once
// The project view: at the project level a tree of the PC and its
// controllers, at the controller level the program groups and the picture
// of the current controller.

#include <QAbstractScrollArea>

#include <memory>
#include <string>
#include <vector>

#include "platform/msg/MessageWindow.h"
#include "platform/ui/CommandMap.h"
#include "tarvos32/ui/ProgramGroups.h"

namespace platform::picture {
class CBildStatic;
}

namespace platform::copydata {
struct Packet;
class CopyDataEndpoint;
}  // namespace platform::copydata

namespace ctrllink {
class CReceiverProtoWnd;
}

namespace project::model {
struct NeuProjektVorgabe;
}

namespace tarvos32::ui {

class CMainApp;
class CProjDoc;
class ControllerDialogsUi;
class CToolWaitDlg;

struct ProjektEintrag {
  QRect box;
  QLine connector;
  QString first, second;
};

class CProjVW : public QAbstractScrollArea {
  Q_OBJECT
 public:
  CProjVW(CMainApp& app, CProjDoc& doc);
  ~CProjVW() override;

  platform::ui::CommandMap& commands() { return m_commands; }
  void OnInitialUpdate();
  void OnDestroy();
  void LayoutProjectTree();
  void SelectItem(int i);
  void SetSelectedItem(int i);
  int SelectedItem() const { return m_selected; }
  void EnterControllerLevel();
  void LeaveControllerLevel();
  bool IsGroupPresent(int kind) const { return m_groups.IsPresent(kind); }
  const ProgramGroups& Groups() const { return m_groups; }
  const std::vector<ProjektEintrag>& Items() const { return m_items; }
  int TrunkEnd() const { return m_trunkEnd; }
  bool HasPicture() const;
  // After a disconnect that follows a reset the groups are built again.
  void AfterDisconnect();
  bool ResetFlag() const { return m_resetFlag; }
  // Adding and removing controllers (also for the data fetch): 0 done or
  // nothing to do, 1 cancelled, negative after the message.
  int AddController(const project::model::NeuProjektVorgabe& presets);
  int OnRemoveController(int confirm);

  // The view's message target (link notices, identification, window commands).
  platform::msg::Hwnd hwnd() const { return m_window->hwnd(); }
  // Moves the project window's frame, restored to normal size, to rect.
  void PlaceFrame(const QRect& rect);
  // Help file 1 of the project window at the context (0: its default topic).
  void OpenContextHelp(std::uint32_t helpId);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool focusNextPrevChild(bool) override { return false; }  // TAB moves the selection

 private:
  void buildCommands();
  // Controller commands (CProjVWControllers.cpp).
  void buildControllerCommands();
  void buildProjectCommands();
  void OnCopyProject();
  void OnDeleteProject();
  // The companion programs (CProjVWTools.cpp).
  void buildToolCommands();
  void OnTarviniInit();
  void OnTarviniFirmwareCheck();
  void StartTarvini(const char* lastOption);
  void OnBrixelConvert();
  void OnCopyData(const platform::copydata::Packet& packet);
  void OnToolResult();
  void FinishTool(int textId);
  void useControllerServices();
  void OnInsertController();
  void OnChangeController();
  void OnDeleteController();
  void OnControllerProperties();
  void OnSyncRunDialog();
  bool ControllerSelected() const;
  void BuildProgramGroups();
  void ShowControllerPicture();
  void UpdateScrollSizes();
  void OpenSelectedGroup();
  void OnToggleLevel();
  void openHelp(int n);
  void readPlacement(const std::string& iniPath);
  void writePlacement(const std::string& iniPath);
  std::string controllerPjIni() const;
  QPoint logical(const QPoint& p) const;
  void moveSelection(int step);

  // Link listener and window commands (CProjVWLink.cpp).
  platform::msg::LResult OnMessage(platform::msg::UINT message, platform::msg::WParam wParam,
                                   platform::msg::LParam lParam);
  void RegisterAsListener();
  void UnregisterAsListener();
  void OnLinkConnect(platform::msg::WParam ack, platform::msg::LParam link);
  void RequestIdentification();
  void OnIdentification(std::uint32_t code, std::uint32_t value);
  void AnswerConnect(bool refuse);
  void OnWindowCommand(platform::msg::WParam action, platform::msg::LParam kind);
  void ResetAndReconnect();

  CMainApp& m_app;
  CProjDoc& m_doc;
  platform::ui::CommandMap m_commands;
  std::vector<ProjektEintrag> m_items;
  int m_selected = 1;
  int m_h = 0;
  int m_trunkEnd = 0;
  int m_rootRight = 0;
  int m_scroll[2] = {0, 0};
  ProgramGroups m_groups;
  platform::picture::CBildStatic* m_picture = nullptr;
  QRect m_pictureRect;
  bool m_resetFlag = false;
  std::unique_ptr<platform::msg::MessageWindow> m_window;
  ctrllink::CReceiverProtoWnd* m_listeningTo = nullptr;
  // The connect notice waiting for the identification to be judged.
  ctrllink::CReceiverProtoWnd* m_noticeLink = nullptr;
  platform::msg::UINT m_noticeAck = 0;
  std::unique_ptr<ControllerDialogsUi> x_dialogs;
  // While brixel runs: where its result comes in, the wait dialog, the result.
  std::unique_ptr<platform::copydata::CopyDataEndpoint> x_resultEndpoint;
  CToolWaitDlg* x_waitDlg = nullptr;
  std::string x_toolResult;
  bool x_resultReceived = false;
};

}  // namespace tarvos32::ui
