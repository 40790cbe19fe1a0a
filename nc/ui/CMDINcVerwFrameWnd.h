#pragma once
// The frame of a window of the NC program management document: it shows
// the window number the document asked for, opens at the layout's saved
// rectangle (else the window's own), takes the window's name as caption and
// stores its placement and scroll position into the layout when it closes.

#include <QPointer>

#include "masks/core/MaskRecords.h"
#include "platform/ui/MdiChildFrame.h"

class QMdiArea;

namespace project::model {
class WindowHost;
}

namespace nc::ui {

class CNcVerwDoc;
class CNcVerwVw;

class CMDINcVerwFrameWnd : public platform::ui::MdiChildFrame {
  Q_OBJECT
 public:
  CMDINcVerwFrameWnd(CNcVerwDoc& doc, project::model::WindowHost* host);
  ~CMDINcVerwFrameWnd() override;

  int GetFensterNummer() const { return x_number; }
  CNcVerwVw& view() const { return *x_view; }
  // Adds the frame to the area in its place and show state, builds the view.
  void Place(QMdiArea* area);
  std::string Caption() const;
  // The document closes: the frame goes without asking it again.
  void CloseFromDocument();
  // The document is gone.
  void Detach();
  bool closing() const { return x_closing; }

  std::vector<const platform::ui::CommandMap*> commandRoute() const override;
  bool CommandHelp(std::uint32_t helpId) override;

 protected:
  bool queryClose() override;
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void StoreLayout();

  QPointer<CNcVerwDoc> x_doc;
  int x_number;
  masks::MaskRect x_definition;
  QRect x_normal;
  CNcVerwVw* x_view;
  bool x_closing = false;
  bool x_fromDocument = false;
};

}  // namespace nc::ui
