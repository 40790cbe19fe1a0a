#pragma once
// The view of one parameter mask window (machine data or R-parameters): a
// control per control entry of the window at its rectangle showing the
// document's values, the visibility and check conditions, the events bound
// to the controls, the mask's own focus order, and the commands that write,
// read and reset values, print and copy the family. The list windows 1000
// and 1001 are drawn as tables with a selectable line instead.

#include <QScrollArea>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "masks/core/CMDvw.h"
#include "masks/core/MaskRecords.h"
#include "masks/ui/MaskControlLink.h"

class QPainter;

namespace platform::ui {
class CommandMap;
}
namespace project::model {
class WindowHost;
}

namespace masks {
class CMDDoc;
}

namespace masks::ui {

class CMDIMdFrameWnd;

class CMDvw : public QScrollArea, public ::CMDvw, public MaskControlHost {
  Q_OBJECT
 public:
  CMDvw(CMDDoc& doc, CMDIMdFrameWnd& frame, project::model::WindowHost* host);
  ~CMDvw() override;

  // Builds the controls, shows the values, scrolls to the saved position.
  void OnInitialUpdate();
  // The frame closed: the controls go now, while the document still lives.
  void Detach();
  CMDDoc& Doc() const { return x_doc; }
  CMDIMdFrameWnd& Frame() const { return x_frame; }
  static QFont ControlFont();

  // The document's side (::CMDvw).
  int GetWindowNumber() const override { return x_number; }
  void SetFrameCaption(const std::string& caption) override;
  void CloseFrame() override;
  void ActivateFrame() override;
  void RefreshControls() override;
  void ListChanged(int selectedRow) override;
  std::string GetControlText(int id) const override;
  void SetControlText(int id, const std::string& text) override;
  bool IsControlModified(int id) const override;
  void SetControlModified(int id, bool modified) override;
  void MoveCaretToEnd(int id) override;
  int GetComboSelection(int id) const override;
  void SetComboSelection(int id, int index) override;
  platform::msg::Hwnd ControlHandle(int id) const override;

  // The controls' side (MaskControlHost).
  void FocusStep(int id) override;
  void SetBackward(bool on) override { x_backward = on; }
  void OnControlNotify(int id, std::uint32_t code) override { OnCmdMsg(id, code); }
  void CommitControl(int id) override;
  void RevertControl(int id) override;
  QObject* HostObject() override { return this; }

  // Operations other windows use.
  bool EvaluateConditions(const std::vector<BedingungsEintrag>& terms) const;
  ControlEintrag* FindControl(int id) const;
  QWidget* ControlWidget(int id) const;
  // Runs the events of control id with that notification code; true when one ran.
  bool OnCmdMsg(int id, std::uint32_t code);
  bool TryFocusControl(ControlEintrag& control, const QRect& visible, int mode);
  void FocusFirstVisible();
  void FocusNext(int id);
  void FocusPrevious(int id);
  QRect VisibleRect() const;
  bool Backward() const { return x_backward; }
  QSize ScrollSize() const;
  QPoint ScrollPosition() const;
  // The viewport's size without scroll bars.
  QSize MaximumViewportSize() const { return maximumViewportSize(); }

  // List windows (CMDvwList.cpp).
  int SelectedLine() const { return x_selected; }
  void SelectRow(int row);
  int HitTestList(QPoint canvasPoint);
  void OpenWindowsOfSelection();
  void DrawTable(QPainter& painter, const std::vector<std::string>& lines, const std::vector<int>& columns);
  void PaintCanvas(QPainter& painter, const QRect& area);
  void OnListMouse(QPoint canvasPoint, bool doubleClick);

  // Commands (CMDvwCommands.cpp).
  void BindCommands(platform::ui::CommandMap& commands);
  void OnWrite();
  void OnRead();
  void OnReset();
  void OnReadIntoDocument();
  void OnCopy();
  void OnHelp(std::uint32_t context);
  // Builds the listing into the document (before printing or a preview); pages.
  int OnPreparePrinting();
  void OnPrint();
  void OnPrintPreview();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void CreateControl(ControlEintrag& control);
  void CreatePicture(ControlEintrag& control);
  bool ValueText(const ControlEintrag& control, std::string& text) const;
  void RefreshControl(ControlEintrag& control);
  int ListCount() const;
  QRect SelectionRect() const;
  void GrowScrollHeight(int bottom);
  bool FocusIn(std::size_t from, std::size_t to, int step, int mode);
  std::size_t FocusIndex(int id) const;

  CMDDoc& x_doc;
  CMDIMdFrameWnd& x_frame;
  project::model::WindowHost* x_host;
  int x_selected = -1;
  int x_number = 0;
  std::vector<ControlEintrag>* x_controls = nullptr;
  std::vector<ControlEintrag*> x_focusOrder;
  std::uint32_t x_windowColour = 0xFFFFFF;
  bool x_backward = false;
  bool x_detached = false;
  int x_comboHeight = 0;  // a combo box's field height in the control font
  std::string x_selectionText;
  QWidget* x_canvas = nullptr;
  std::map<int, QWidget*> x_widgets;
  std::map<int, const MaskControlLink*> x_links;
};

}  // namespace masks::ui
