/*
 * Opens, tracks and closes the NC editor windows and keeps the single result window, parameter
 * information and function list that they share. OpenNcProgram builds document and frame, restores
 * the placement, creates the shared windows when the syntax offers content for them, and registers
 * the editor for online work. EditorClosing undoes this and removes the shared windows with the
 * last editor. All these windows are held by QPointer, so one that Qt has deleted reads as null
 * and is made again when needed.
 */
#include "nc/ui/NcEditorWindows.h"

#include <QMdiArea>
#include <QTimer>

#include <algorithm>

#include "nc/core/CNcKommWnd.h"
#include "nc/core/NcProgramCheck.h"
#include "nc/core/ReceiverNcLink.h"
#include "nc/ui/CFctListDlg.h"
#include "nc/ui/CMDINcHelpWnd.h"
#include "nc/ui/CNcCompileResultDlg.h"
#include "nc/ui/NcEditorCompile.h"
#include "nc/ui/NcHighlighter.h"
#include "nc/ui/CNCDoc.h"
#include "nc/ui/CNCvw.h"
#include "nc/ui/CParamInfoWnd.h"
#include "nc/ui/NcUiConstants.h"
#include "nc/ui/NcVerwWindows.h"
#include "link/core/CReceiverProtoWnd.h"
#include "platform/fs/Fs.h"
#include "project/model/Messages.h"
#include "project/model/ProjKonfig.h"
#include "project/model/WindowHost.h"
#include "project/model/WindowKindRegistry.h"

namespace nc::ui {

namespace {

// Returns the path as the folder spells it, or unchanged if no such file exists.
std::string existing(const std::string& path) { return platform::fs::findExisting(path).value_or(path); }

}  // namespace

NcEditorWindows::NcEditorWindows(project::model::WindowHost& host,
                                 const project::model::WindowKindRegistry& kinds)
    : x_host(host), x_kinds(kinds) {}

// The parameter information and the function list have no parent, so nothing in Qt would delete
// them. The result window has one and may be gone already; its pointer is then null, and deleting
// null does nothing.
NcEditorWindows::~NcEditorWindows() {
  delete x_result.data();
  delete x_info.data();
  delete x_list.data();
}

CNcCompileResultDlg* NcEditorWindows::resultWindow() const { return x_result.data(); }
CParamInfoWnd* NcEditorWindows::paramInfo() const { return x_info.data(); }
CFctListDlg* NcEditorWindows::functionList() const { return x_list.data(); }

std::vector<CMDINcHelpWnd*> NcEditorWindows::editors() const {
  // An editor whose close was accepted waits for its deletion: it is no editor any more.
  std::vector<CMDINcHelpWnd*> out;
  for (const auto& e : x_editors)
    if (e && !e->isClosed()) out.push_back(e.data());
  return out;
}

bool NcEditorWindows::isActive() const {
  QMdiArea* area = x_host.WindowArea();
  const auto open = editors();
  // If no window is active the search is for null, which editors() never contains, so the answer
  // is false.
  return area && std::find(open.begin(), open.end(), area->activeSubWindow()) != open.end();
}

CNcKommWnd* NcEditorWindows::Comm() const {
  project::model::CProjKonfig* project = x_host.ProjectConfig();
  return project ? dynamic_cast<CNcKommWnd*>(project->GetNcCommWindow()) : nullptr;
}

// The link is made on the first call that finds a receiver and then kept; until then callers get
// null and can ask again later.
NcLink* NcEditorWindows::Link() {
  if (!x_link && x_host.Receiver()) x_link = std::make_unique<ReceiverNcLink>(*x_host.Receiver());
  return x_link.get();
}

bool NcEditorWindows::RParamWindowsOpen() const { return x_kinds.isOpen(project::model::kKindRParam); }

void NcEditorWindows::OpenNcWindows() {
  QMdiArea* area = x_host.WindowArea();
  if (isOpen()) {
    // Activating one editor after another brings them all up and leaves the last one active.
    for (CMDINcHelpWnd* e : editors())
      if (area) area->setActiveSubWindow(e);
    if (x_management) x_management->OpenNcVerwWindow();
    return;
  }
  CNcKommWnd* comm = Comm();
  if (!comm) return;
  const bool connected = x_host.Receiver() && x_host.Receiver()->IsConnected();
  const bool managementOpen = x_management && x_management->isOpen();
  // With R-parameter windows open and the management closed, both the connection and the online
  // state are required. If either is missing, nothing is opened.
  if (!managementOpen && RParamWindowsOpen() && (!connected || !comm->IsOnline())) {
    project::model::showWarning(NcText::kNcWindowsRefused);
    return;
  }
  x_host.ShowIntroduction(kNcHelpKey, false);
  // Editors come back under their former window numbers, since the stored placement is looked up
  // by number. The program is fetched again for each entry, and one that no longer exists is
  // passed over.
  comm->Settings().ReopenEditors([comm](int slot) { return comm->GetProgram(slot).has_value(); },
                                 [this, comm](const OpenEditorEntry& e) {
                                   const auto entry = comm->GetProgram(e.slot);
                                   if (entry)
                                     OpenNcProgram(existing(entry->folder + entry->source), *entry, e.window);
                                 });
  if (x_management) x_management->OpenNcVerwWindow();
}

// Finds the lowest free number from 1 up: with windows 1, 2 and 4 open, 1 and 2 are taken and 3 is
// returned.
int NcEditorWindows::NextWindowNumber() const {
  int n = 1;
  for (bool taken = true; taken; ++n) {
    taken = false;
    for (CMDINcHelpWnd* e : editors()) taken = taken || e->view().windowNumber() == n;
    if (!taken) return n;
  }
  return n;
}

CMDINcHelpWnd* NcEditorWindows::OpenNcProgram(const std::string& path, const NcProgramEntry& entry,
                                              int window) {
  QMdiArea* area = x_host.WindowArea();
  for (CMDINcHelpWnd* e : editors()) {
    // A program with a slot gets one editor, and opening it again activates that one. Negative
    // slots are excluded from the comparison, or two files without a slot would be taken for the
    // same program.
    if (e->document().slot() == entry.slot && entry.slot >= 0) {
      if (area) area->setActiveSubWindow(e);
      return e;
    }
  }
  CNcKommWnd* comm = Comm();
  if (!comm || !area) return nullptr;
  const bool connected = x_host.Receiver() && x_host.Receiver()->IsConnected();
  if (connected && RParamWindowsOpen() && !comm->IsOnline()) {
    project::model::showWarning(NcText::kOpenRefused);
    return nullptr;
  }
  // A save that a crash cut short is completed first: the editor shows the last whole save.
  platform::fs::completeInterruptedWrites(entry.folder);
  auto doc = std::make_unique<CNCDoc>();
  // Nothing has been added to the window area yet, so a failed read simply discards the document.
  if (!doc->OnOpenDocument(path)) return nullptr;
  const std::string language = x_host.Environment().GetSprache();
  const bool attached =
      doc->AttachProgram(entry.slot, entry.title, existing(entry.folder + entry.rParamFile), language);
  // A document that could not be attached still gets a window, but no syntax, shared windows or
  // online registration; the early return further down leaves those out.
  if (attached) doc->LoadSyntax(language);
  WatchWindowArea();
  auto* frame = new CMDINcHelpWnd(std::move(doc), comm->Settings().editor(), this, &x_host);
  CNCvw& view = frame->view();
  view.SetWindowNumber(window >= 0 ? window : NextWindowNumber());
  x_editors.emplace_back(frame);
  area->addSubWindow(frame);
  project::model::WindowPlacement p;
  int firstLine = 1;
  // Right and bottom are stored as exclusive edges, so the difference is the width. An empty or
  // reversed rectangle is ignored and the window keeps its default size.
  if (comm->Settings().ReadWindowPlacement(view.windowNumber(), path, p, firstLine) && p.right > p.left)
    frame->setGeometry(p.left, p.top, p.right - p.left, p.bottom - p.top);
  frame->show();
  // StorePlacement writes 3 for maximized, 2 for minimized and 1 otherwise. A stored 2 is not
  // acted on, so the window opens at its normal size.
  if (p.showCmd == 3) frame->showMaximized();
  area->setActiveSubWindow(frame);
  view.ScrollToLine(firstLine);
  view.commands().on(NcCmd::kNcManagement, [this] {
    if (x_management) x_management->OpenNcVerwWindow();
  });
  if (!attached) return frame;
  CreateCompanions(view);
  view.online().SetSlot(entry.slot);
  view.online().Register();
  if (comm->IsOnline()) view.online().GoOnline();
  // Loading and registering are no edits by the user, so the document starts out unmodified.
  frame->document().SetModified(false);
  if (x_result) ShowResult(view);
  return frame;
}

// Each shared window is created by the first editor whose syntax has content for it. The function
// list is filled again for every such editor, because its content and target view change with the
// editor.
void NcEditorWindows::CreateCompanions(CNCvw& view) {
  const NcSyntaxDefinition& syntax = view.ncDoc().syntax();
  if (!x_info && !syntax.ncParameterInfo.empty()) {
    x_info = new CParamInfoWnd(nullptr);
    if (CNcKommWnd* comm = Comm()) x_info->SetEnabledInfo(comm->Settings().editor().autoParamInfo);
  }
  if (!syntax.ncBeschreibung.empty()) {
    if (!x_list) {
      x_list = new CFctListDlg(nullptr);
      x_list->SetVisibleLines(kFunctionListLinesEditor);
    }
    x_list->Fill(&view, syntax.ncBeschreibung);
  }
}

// Stops at the first editor whose save question is not settled; those before it are already
// closed, the rest stay open. Looping over the list returned by editors() is needed because
// closing changes x_editors.
bool NcEditorWindows::CloseNcEditorWindows() {
  HidePopups();
  CNcKommWnd* comm = Comm();
  for (CMDINcHelpWnd* e : editors()) {
    // These records are what ReopenEditors later reads to bring the same programs back.
    if (comm && e->document().slot() >= 0)
      comm->Settings().RecordOpenEditor(e->view().windowNumber(), e->document().slot());
    if (!e->document().SaveModified()) return false;
    e->view().online().ReleaseLink();
    e->CloseAsked();
  }
  return true;
}

void NcEditorWindows::ApplyEditorSwitches(bool autoParamInfo, bool highlightChanged, bool autoHighlight) {
  if (x_info) x_info->SetEnabledInfo(autoParamInfo);
  if (!autoParamInfo) HideParamInfo();
  if (!highlightChanged) return;
  for (CMDINcHelpWnd* e : editors()) {
    e->view().highlighter().SetColouring(autoHighlight);
    // Switching the colouring off also empties the undo history, so edits made before cannot be
    // undone afterwards.
    if (!autoHighlight) e->document().text().clearUndoRedoStacks();
  }
}

bool NcEditorWindows::EditorNeedsSave(int slot) const {
  for (CMDINcHelpWnd* e : editors())
    if (e->document().slot() == slot) return e->document().NeedsSave() != 0;
  return false;
}

void NcEditorWindows::SaveAndCloseEditor(int slot) {
  for (CMDINcHelpWnd* e : editors()) {
    // An editor whose changes were not settled is skipped and stays open with its link.
    if (e->document().slot() != slot || !e->document().SaveModified()) continue;
    e->view().online().ReleaseLink();
    e->CloseAsked();
  }
}

void NcEditorWindows::CloseEditor(CNCvw& view) {
  if (auto* frame = qobject_cast<CMDINcHelpWnd*>(view.parentWidget()); frame) frame->close();
}

void NcEditorWindows::CloseEditorOffline(CNCvw& view) {
  auto* frame = qobject_cast<CMDINcHelpWnd*>(view.parentWidget());
  if (!frame) return;
  if (CNcKommWnd* comm = Comm(); comm && frame->document().slot() >= 0)
    comm->Settings().RecordOpenEditor(view.windowNumber(), frame->document().slot());
  view.online().ReleaseLink();
  // After the link's message has been handled: the view is still on the stack.
  QPointer<CMDINcHelpWnd> guard(frame);
  // The guard matters because the frame may be deleted before the timer fires. If the save
  // question is refused the editor stays open, although its link is already released.
  QTimer::singleShot(0, this, [guard] {
    if (guard && guard->document().SaveModified()) guard->CloseAsked();
  });
}

void NcEditorWindows::StorePlacement(CMDINcHelpWnd& frame) {
  CNcKommWnd* comm = Comm();
  if (!comm) return;
  CNCvw& view = frame.view();
  project::model::WindowPlacement p;
  // For a maximized or minimized window the normal geometry is stored, so that leaving that state
  // later gives back a usable size.
  const QRect r = frame.isMaximized() || frame.isMinimized() ? frame.normalGeometry() : frame.geometry();
  p.showCmd = frame.isMaximized() ? 3 : frame.isMinimized() ? 2 : 1;
  p.minX = p.minY = p.maxX = p.maxY = -1;
  p.left = r.left();
  p.top = r.top();
  // QRect::right() is left + width - 1. A window at 100 with width 800 has right() 899; 900 is
  // stored, and reading back gives 900 - 100 = 800.
  p.right = r.right() + 1;
  p.bottom = r.bottom() + 1;
  comm->Settings().WriteWindowPlacement(view.windowNumber(), frame.document().programPath(), p,
                                        view.firstVisibleLine());
}

// Takes the frame out first, so the tests for an empty list below no longer count it. Entries that
// have become null go at the same time.
void NcEditorWindows::EditorClosing(CMDINcHelpWnd& frame) {
  x_editors.erase(
      std::remove_if(x_editors.begin(), x_editors.end(),
                     [&frame](const QPointer<CMDINcHelpWnd>& e) { return !e || e.data() == &frame; }),
      x_editors.end());
  if (x_result && x_editors.empty()) {
    x_result->close();
  } else if (x_result && x_result->view() == &frame.view()) {
    // The result window holds this editor's view and result lines, so it must let go of them
    // before they are destroyed.
    x_result->Detach();
  }
  if (x_editors.empty()) {
    delete x_info.data();
    delete x_list.data();
    x_host.SetCaretStatus(-1, -1, {});
  }
}

// Looks up the statement in front of the caret and shows its entry from the syntax. Labels,
// assignments, unknown statements and those with an empty entry leave no keyword to show, and a
// window still open from the previous statement is hidden.
void NcEditorWindows::ShowParamInfo(CNCvw& view) {
  if (!x_info || !x_info->enabledInfo() || view.paramInfoSuppressed()) return;
  const std::string line = view.LineToCaret();
  const auto& info = view.ncDoc().syntax().ncParameterInfo;
  int keyword = -1;
  if (!isLabelOrAssignment(line) && !view.ncDoc().syntaxPath().empty())
    keyword = NcProgramCheck(view.ncDoc().syntax()).StatementAt(line);
  // The statement number is used as an index into the parameter texts, so it is checked against
  // their size first.
  if (keyword < 0 || keyword >= static_cast<int>(info.size()) ||
      info[static_cast<std::size_t>(keyword)].empty()) {
    x_info->hide();
    return;
  }
  // The function list also opens at the caret, and while it is visible the parameter information
  // does not come up over it.
  if (x_list && x_list->isVisible()) return;
  x_info->SetPosition(view.CaretScreenPoint(), view.LineHeight());
  x_info->SetText(info[static_cast<std::size_t>(keyword)]);
  x_info->ShowInfo();
}

void NcEditorWindows::HideParamInfo() {
  if (x_info) x_info->hide();
}

void NcEditorWindows::HidePopups() {
  HideParamInfo();
  if (x_list) x_list->hide();
}

void NcEditorWindows::ShowFunctionList(CNCvw& view) {
  if (!x_list) return;
  HideParamInfo();
  x_list->Fill(&view, view.ncDoc().syntax().ncBeschreibung);
  // Taking one line height off the caret's lower edge gives the top of its line: a bottom at 320
  // with a height of 16 yields 304. The height is passed along so that the list can be placed
  // clear of the line.
  x_list->SetPosition(
      view.viewport()->mapToGlobal(view.cursorRect().bottomLeft()) - QPoint(0, view.LineHeight()),
      view.LineHeight());
  x_list->ShowList();
}

// One list serves all editors, so it is refilled with the functions of the view that has just
// received the focus.
void NcEditorWindows::ViewFocused(CNCvw& view) {
  if (x_list) x_list->Fill(&view, view.ncDoc().syntax().ncBeschreibung);
}

void NcEditorWindows::WatchWindowArea() {
  QMdiArea* area = x_host.WindowArea();
  // OpenNcProgram calls this for every editor; the flag keeps it to one connection, as otherwise
  // each opening would add another handler.
  if (x_watching || !area) return;
  x_watching = true;
  // Another kind of window takes the focus: the status bar shows no caret.
  connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
    // Qt also reports null here when no window is active any more; that case hides the popups as
    // well.
    if (sub && qobject_cast<CMDINcHelpWnd*>(sub)) return;
    HidePopups();
    x_host.SetCaretStatus(-1, -1, {});
  });
}

}  // namespace nc::ui

namespace nc::ui {

void NcEditorWindows::ShowResult(CNCvw& view) {
  CNCDoc& doc = view.ncDoc();
  QMdiArea* area = x_host.WindowArea();
  if (doc.displayName().empty() || !area || !area->currentSubWindow()) return;
  NcEditorCompile& compiling = view.compiling();
  // The shown counter starts at -1 and the compile counter at 0, so a new editor is always listed
  // once. After that, the same program is listed again only when its counter has moved.
  if (x_result && x_result->programName() == doc.displayName() &&
      compiling.shownCounter() == compiling.compileCounter())
    return;
  compiling.SetShownCounter(compiling.compileCounter());
  const bool created = !x_result;
  // A window of its own that stays above the main window: a jump to an
  // error gives the keyboard to the editor and leaves the list in sight.
  if (created) x_result = new CNcCompileResultDlg(area->window());
  x_result->SetResult(&doc.syntax().resultLines, &view, doc.displayName());
  // The map is filled once per compile, since SaveAndCompile clears it. Filling it again after
  // edits would pair the old line numbers with the changed text.
  if (!compiling.lineMap().filled())
    compiling.lineMap().Fill(doc.syntax().resultLines, doc.text().blockCount());
  x_result->FillList();
  // A window that was already open keeps the place the user gave it.
  if (!created) return;
  // Placed before it is mapped and again once its frame is known.
  PlaceResultWindow(*x_result, view);
  x_result->show();
  PlaceResultWindow(*x_result, view);
}

// On the bottom edge of the window area, as far left as the editor or the area allows.
void NcEditorWindows::PlaceResultWindow(CNcCompileResultDlg& window, const CNCvw& view) const {
  QMdiArea* area = x_host.WindowArea();
  if (!area) return;
  const QRect client(area->mapToGlobal(QPoint(0, 0)), area->size());
  const int viewLeft = view.mapToGlobal(QPoint(0, 0)).x();
  const QRect frame = window.frameGeometry();
  const int frameHeight = frame.height() > window.height() ? frame.height() : window.height();
  // QRect::bottom() is the last row inside, hence the 1. An area from 100 with height 600 ends at
  // 700, so a frame 200 high is placed at 500.
  window.move(std::max(client.left(), viewLeft), client.bottom() + 1 - frameHeight);
}

}  // namespace nc::ui
