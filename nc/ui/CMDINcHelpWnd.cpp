#include "nc/ui/CMDINcHelpWnd.h"

#include "nc/ui/CNCDoc.h"
#include "nc/ui/CNCvw.h"
#include "nc/ui/NcEditorWindows.h"
#include "nc/ui/NcUiConstants.h"
#include "nc/ui/NcWindowMenu.h"
#include "platform/ui/UiText.h"

namespace nc::ui {

CMDINcHelpWnd::CMDINcHelpWnd(std::unique_ptr<CNCDoc> doc, const NcEditorSettings& settings,
                             NcEditorWindows* windows, project::model::WindowHost* host, QWidget* parent)
    : MdiChildFrame(parent), x_doc(std::move(doc)), x_windows(windows) {
  setAttribute(Qt::WA_DeleteOnClose);
  x_view = new CNCvw(*x_doc, settings, windows, host, this);
  x_doc->SetFirstView(x_view);
  setWidget(x_view);
  // The editor's commands in its own menu bar, as on its right-click menu.
  AddNcMenuBar(*this, NcEditorId::kContextMenu, [this] { return commandRoute(); });
  UpdateCaption(false);
}

void CMDINcHelpWnd::UpdateCaption(bool online) {
  QString caption = platform::ui::fromCp1252(x_doc->Title() + " " + x_doc->displayName());
  if (online) caption += QStringLiteral(" - ") + platform::ui::resString(NcText::kReadOnlyOnline);
  setWindowTitle(caption);
}

CMDINcHelpWnd::~CMDINcHelpWnd() {
  // A frame closed before is deleted later, possibly with the main window
  // that the closing already told.
  if (x_windows && !x_closed) x_windows->EditorClosing(*this);
  // The view goes before the document it shows.
  delete x_view;
  x_view = nullptr;
}

std::vector<const platform::ui::CommandMap*> CMDINcHelpWnd::commandRoute() const {
  return {&x_view->commands(), &commands()};
}

void CMDINcHelpWnd::BeforeFrameAction() {
  if (x_windows) x_windows->HidePopups();
}

bool CMDINcHelpWnd::CommandHelp(std::uint32_t helpId) {
  if (helpId != 0) return false;
  x_view->commands().run(NcCmd::kContextHelp);
  return true;
}

void CMDINcHelpWnd::CloseAsked() {
  x_asked = true;
  close();
}

bool CMDINcHelpWnd::queryClose() {
  if (!x_asked && !x_doc->SaveModified()) return false;
  x_view->online().ReleaseLink();
  if (x_windows) {
    x_windows->StorePlacement(*this);
    // Closed for everyone at once, not only when the frame is deleted later:
    // closing the project asks right after whether NC windows are open.
    x_windows->EditorClosing(*this);
    x_closed = true;
  }
  return true;
}

}  // namespace nc::ui
