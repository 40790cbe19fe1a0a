#pragma once
// The view of a window of the NC program management document: a button
// per program slot with its label beside it, built from the window's
// control entries on the window's colour. A button whose program file is
// missing is disabled and captioned "X", its label then names the slot in
// parentheses. The buttons' events run the window's actions; Tab and
// Shift+Tab move through the buttons with wrap-around; the first view is
// the link's listener for the document.

#include <QScrollArea>

#include <cstdint>
#include <memory>
#include <vector>

#include "masks/core/MaskRecords.h"
#include "platform/msg/MsgTypes.h"
#include "platform/ui/CommandMap.h"

namespace platform::msg {
class MessageWindow;
}
namespace project::model {
class WindowHost;
}

namespace nc::ui {

class CMDINcVerwFrameWnd;
class CNcVerwDoc;

class CNcVerwVw : public QScrollArea {
  Q_OBJECT
 public:
  CNcVerwVw(CNcVerwDoc& doc, CMDINcVerwFrameWnd& frame, project::model::WindowHost* host);
  ~CNcVerwVw() override;

  // Builds the controls, marks missing programs, scrolls to the saved position.
  void OnInitialUpdate();
  // The document is gone: the controls go, nothing reaches it any more.
  void Detach();

  int GetWindowNumber() const { return x_number; }
  platform::msg::Hwnd messageWindow() const;
  platform::ui::CommandMap& commands() { return x_commands; }
  QWidget* canvas() const { return x_canvas; }
  QWidget* ControlWidget(int id) const;
  QSize ScrollSize() const;
  QPoint ScrollPosition() const;
  using QScrollArea::maximumViewportSize;

  // Runs the command: the view's commands first, then the events of the
  // control with that id; true when either handled it.
  bool OnCmdMsg(int id, std::uint32_t code);
  void FocusFirst();
  void FocusNext(int id);
  void FocusPrevious(int id);
  bool Backward() const { return x_backward; }
  // Help for the window: at a context, else at the window's help topic.
  void OnHelp(std::uint32_t context);

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  void OnMessage(std::uint32_t message, platform::msg::WParam wParam);
  void CreateControl(masks::ControlEintrag& control);
  void MarkMissingPrograms();
  bool TryFocus(const masks::ControlEintrag& control, const QRect& visible, int mode);
  bool FocusIn(std::size_t from, std::size_t to, int step, int mode);
  std::size_t ButtonIndex(int id) const;
  QRect VisibleRect() const;
  void BuildCommands();

  CNcVerwDoc* x_doc;
  CMDINcVerwFrameWnd& x_frame;
  project::model::WindowHost* x_host;
  int x_number = 0;
  std::uint32_t x_helpId = 0;
  std::vector<masks::ControlEintrag>* x_controls = nullptr;
  std::vector<masks::ControlEintrag*> x_buttons;  // in focus order
  std::vector<QWidget*> x_created;                // in creation order
  bool x_backward = false;
  QWidget* x_canvas;
  platform::ui::CommandMap x_commands;
  std::unique_ptr<platform::msg::MessageWindow> x_messages;
};

}  // namespace nc::ui
