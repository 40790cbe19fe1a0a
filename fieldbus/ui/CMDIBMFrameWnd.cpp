/*
 * Holds the fieldbus document and its view in an MDI child and decides when the window may close.
 * Commands are looked up in the view's map first, then in the frame's. The view works on the
 * frame's document by reference, so the document has to outlast it.
 */
#include "fieldbus/ui/CMDIBMFrameWnd.h"

#include "fieldbus/core/CBMDoc.h"
#include "fieldbus/core/FieldbusConstants.h"
#include "fieldbus/ui/CBMvw.h"
#include "fieldbus/ui/FieldbusUiConstants.h"
#include "platform/ui/CommandMap.h"
#include "platform/ui/UiText.h"
#include "project/model/Messages.h"

namespace fieldbus::ui {

CMDIBMFrameWnd::CMDIBMFrameWnd(std::unique_ptr<CBMDoc> doc, BusLink* link, project::model::WindowHost* host,
                               QWidget* parent)
    : MdiChildFrame(parent), x_doc(std::move(doc)) {
  setObjectName("CMDIBMFrameWnd");
  setAttribute(Qt::WA_DeleteOnClose);
  x_view = new CBMvw(*x_doc, link, host, this);
  setWidget(x_view);
  setWindowTitle(platform::ui::resString(BmText::kWindowTitle));
  // The close command sits in the view's map but acts on the frame; it is greyed while an exchange
  // awaits its answer.
  x_view->commands().on(
      BmCmd::kClose, [this] { close(); },
      [this](platform::ui::CommandUi& ui) { ui.Enable(CanCloseFrame()); });
  resize(kFrameWidthPx, kFrameHeightPx);
}

CMDIBMFrameWnd::~CMDIBMFrameWnd() {
  // The view works on the document to its end, so it goes first.
  delete x_view;
  // Called with the view already gone but the document still alive, as members are destroyed after
  // this body.
  if (x_onDestroyed) x_onDestroyed();
}

std::vector<const platform::ui::CommandMap*> CMDIBMFrameWnd::commandRoute() const {
  return {&x_view->commands(), &commands()};
}

bool CMDIBMFrameWnd::CommandHelp(std::uint32_t) { return x_view->commands().run(BmCmd::kHelp); }

bool CMDIBMFrameWnd::CanCloseFrame() const { return !x_view->exchange().Awaiting(); }

bool CMDIBMFrameWnd::queryClose() {
  if (!CanCloseFrame()) return false;
  if (!x_asked && x_doc->IsTableModified() == 1) {
    // Set before the question appears, so a second close request does not ask again. Yes and No
    // both go on to close.
    x_asked = true;
    project::model::Message question;
    question.text(BmText::kSaveQuestion);
    question.buttons = project::model::MessageButtons::YesNo;
    question.icon = project::model::MessageIcon::Question;
    if (project::model::showMessage(question) == project::model::kAnswerYes) x_doc->SaveBusTable();
  }
  x_view->storePlacement();
  return true;
}

}  // namespace fieldbus::ui
