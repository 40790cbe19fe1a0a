#pragma once
// The MDI child frame of a parameter mask window: learns from the document
// which window it shows, takes its place and show state from the document's
// window layout (or the window definition's rectangle), keeps its caption
// with the change marks, and stores its placement and scroll position back
// into the layout when it closes.

#include <QPointer>

#include "masks/core/MaskRecords.h"
#include "platform/ui/MdiChildFrame.h"

class QMdiArea;
class QMenu;
class QTimer;

namespace project::model {
class CFensterLayout;
class WindowHost;
}  // namespace project::model

namespace masks {
class CMDDoc;
}

namespace masks::ui {

class CMDvw;

class CMDIMdFrameWnd : public platform::ui::MdiChildFrame {
  Q_OBJECT
 public:
  // Takes the window number the document asked for last (CMDDoc::OpenWindow).
  CMDIMdFrameWnd(CMDDoc& doc, project::model::WindowHost* host, std::uint32_t menuId);
  ~CMDIMdFrameWnd() override;

  int GetFensterNummer() const { return x_number; }
  CMDvw* View() const { return x_view; }
  // Where a frame of that window opens: the saved rectangle, else the
  // definition rectangle; invalid for the area's own placement.
  static QRect CreationRect(const project::model::CFensterLayout& layout, int number,
                            const MaskRect& definition);
  // Adds the frame to the area in its saved place and show state, builds the view.
  void Place(QMdiArea* area);
  // Renews the caption with the document's marks (set only when it differs).
  void OnUpdateFrameTitle();
  std::string Caption() const;
  void RequestClose();
  void Activate();
  void StoreLayout();
  // F1 in the window (the main frame's F1 comes here): the view's help.
  bool CommandHelp(std::uint32_t helpId) override;
  // Brings the states of one menu of the frame's own menu bar up to date.
  void UpdateMenu(QMenu& popup);

 protected:
  bool queryClose() override;
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void BuildMenu(QWidget* body, std::uint32_t menuId);
  bool IsBlocked(std::uint32_t id) const;
  void BindDocumentCommands();

  CMDDoc& x_doc;
  project::model::WindowHost* x_host;
  int x_number;
  MaskRect x_definition;
  QRect x_normal;  // the rectangle while neither maximised nor minimised
  CMDvw* x_view = nullptr;
  QTimer* x_titleTimer = nullptr;
  bool x_attached = true;
  bool x_closing = false;
};

}  // namespace masks::ui
