/*
 * Binds one NC program document to a text editor widget. Keys, paste and commands change the
 * shared QTextDocument; OnContentsChange turns its change signals into NcEdit records and hands
 * them to the listeners, with the compile helper registered first. BuildCommands maps command ids
 * to these methods, and the context menu is filled from that map. A separate message window offers
 * incoming messages to the compile helper and then to the online helper, which drives the view
 * through the host methods near the end. The window owner and the host may be null, so they are
 * tested before use.
 */
#include "nc/ui/CNCvw.h"

#include <algorithm>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QFontDialog>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>

#include "nc/core/CNcKommWnd.h"
#include "nc/core/NcProgramCheck.h"
#include "nc/ui/CFindReplaceDlg.h"
#include "nc/ui/CMDINcHelpWnd.h"
#include "nc/ui/CNCDoc.h"
#include "nc/ui/NcEditorCompile.h"
#include "nc/ui/NcEditorWindows.h"
#include "nc/ui/NcHighlighter.h"
#include "nc/ui/NcUiConstants.h"
#include "nc/ui/NcWindowMenu.h"
#include "nc/ui/RParamDefCommands.h"
#include "platform/msg/MessageWindow.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "project/model/Messages.h"
#include "project/model/ProjKonfig.h"
#include "project/model/WindowHost.h"

namespace nc::ui {

namespace {

void disabled(platform::ui::CommandUi& ui) { ui.Enable(false); }

}  // namespace

// The view keeps references to doc and settings, so both must outlive it. The document's text is
// set first because the highlighter, the block count and the change signal below all work on that
// text.
CNCvw::CNCvw(CNCDoc& doc, const NcEditorSettings& settings, NcEditorWindows* windows,
             project::model::WindowHost* host, QWidget* parent)
    : QPlainTextEdit(parent),
      x_doc(doc),
      x_settings(settings),
      x_windows(windows),
      x_host(host),
      x_online(*this, windows ? windows->Link() : nullptr, doc.slot()) {
  setDocument(&doc.text());
  setFont(doc.editorFont());
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setAcceptDrops(false);
  // The document stores insert mode, the reverse of Qt's overwrite flag. A mode chosen with the
  // Insert key is therefore picked up by a view created later on the same document.
  setOverwriteMode(!doc.insertMode());
  x_highlighter = new NcHighlighter(&doc.text(), settings);
  x_highlighter->SetColouring(settings.autoHilite);
  // Starting value for OnContentsChange, which derives removed lines from the old and new block
  // counts. Left at its default, the first edit of a longer text would report a wrong number.
  x_blockCount = doc.text().blockCount();
  x_compile = std::make_unique<NcEditorCompile>(*this, doc, windows, host);
  // A message the compile helper accepts ends there. The rest go to the online helper, and the
  // pointer shape is refreshed afterwards because handling one may change whether a request is
  // pending.
  x_messages = std::make_unique<platform::msg::MessageWindow>(
      [this](platform::msg::UINT message, platform::msg::WParam w, platform::msg::LParam l) {
        if (x_compile->OnMessage(message, w, l)) return platform::msg::LResult{0};
        x_online.OnMessage(message, w, l);
        UpdateCursorShape();
        return platform::msg::LResult{0};
      });
  connect(&doc.text(), &QTextDocument::contentsChange, this, &CNCvw::OnContentsChange);
  AddEditListener([this](const NcEdit& edit) { x_compile->OnEdit(edit); });
  // A caret moved by code while the view lacks the focus does not reach the status bar this way,
  // which is why JumpToError writes the status itself.
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
    if (hasFocus()) UpdateCaretStatus();
  });
  BuildCommands();
}

CNCvw::~CNCvw() {
  // Taking the colours off is no edit for anyone.
  disconnect(&x_doc.text(), nullptr, this, nullptr);
  x_listeners.clear();
  // Members are destroyed after this body, so the message window and the compile helper still
  // exist while the link is being released.
  x_online.ReleaseLink();
  if (x_find) x_find->close();
  // The highlighter was created on the document's text and not as a child of this view, so
  // destroying the widget would not remove it.
  delete x_highlighter;
}

platform::msg::Hwnd CNCvw::EditorWindow() const { return x_messages->hwnd(); }

// Registers an action for each command and, where its state can change, an update function that
// enables or checks it. The lambdas test x_windows and Comm() when they run, not when they are
// registered, since the owner may disappear in between.
void CNCvw::BuildCommands() {
  using namespace NcCmd;
  auto& c = x_commands;
  const auto writable = [this](platform::ui::CommandUi& ui) { ui.Enable(!isReadOnly()); };
  c.on(
      kCut, [this] { cut(); }, writable);
  c.on(
      kPaste, [this] { paste(); }, writable);
  c.on(
      kUndo, [this] { undo(); },
      [this](platform::ui::CommandUi& ui) { ui.Enable(!isReadOnly() && document()->isUndoAvailable()); });
  c.on(kFind, [this] { OnFind(false); });
  c.on(
      kReplace, [this] { OnFind(true); },
      [this](platform::ui::CommandUi& ui) { ui.Enable(!isReadOnly() && !document()->isEmpty()); });
  c.on(kFont, [this] { OnFontDialog(); });
  c.on(kPrintPreview, [this] { OnPrintPreview(); });
  c.on(kPrint, [this] { OnPrint(); });
  c.on(kFilePrint, [this] { OnPrint(); });
  c.on(kContextHelp, [this] { OnContextHelp(); });
  // Taking off the remainder strips the keyword and leaves the slot's base context. With a factor
  // of 100, for example, context 1207 would become 1200.
  c.on(kProgramHelp, [this] {
    if (x_host)
      x_host->ShowKindHelpFile(kNcHelpKey, 2, HelpContextAtCaret() - HelpContextAtCaret() % kHelpSlotFactor);
  });
  c.on(kHelpIndex, [this] {
    if (x_host) x_host->ShowKindHelpFile(kNcHelpKey, 1, 0);
  });
  c.on(kIntroduction, [this] {
    if (x_host) x_host->ShowIntroduction(kNcHelpKey, true);
  });
  c.on(
      kTrackLine,
      [this] {
        x_online.ToggleTracking();
        UpdateCursorShape();
      },
      [this](platform::ui::CommandUi& ui) {
        ui.Enable(x_online.online());
        ui.SetCheck(x_online.online() && x_online.tracking());
      });
  c.on(
      kFunctionList,
      [this] {
        if (x_windows) x_windows->ShowFunctionList(*this);
      },
      [this](platform::ui::CommandUi& ui) {
        ui.Enable(!x_doc.syntax().ncBeschreibung.empty() && x_doc.slot() >= 0);
      });
  // Changed definitions count as unsaved work too, so saving can be enabled while the text itself
  // is unmodified.
  c.on(
      kSave, [this] { x_doc.OnSaveDocument(x_doc.programPath()); },
      [this](platform::ui::CommandUi& ui) {
        ui.Enable(x_doc.IsModified() || x_doc.definitionsChanged || x_doc.definitionsAndText);
      });
  c.on(kSaveAs, [this] { x_doc.DoSave({}); });
  c.on(kCloseNcWindows, [this] {
    if (x_windows && x_windows->Comm()) x_windows->Comm()->RequestNcWindowsClose();
  });
  c.on(kNcProperties, [this] {
    if (x_windows && x_windows->Comm()) x_windows->Comm()->EditProperties();
  });
  c.on(kClose, [this] {
    if (x_windows) x_windows->CloseEditor(*this);
  });
  c.on(
      kSaveAndCompile, [this] { x_compile->SaveAndCompile(); },
      [this](platform::ui::CommandUi& ui) { ui.Enable(x_compile->CanCompile()); });
  c.on(kCompileResult, [this] {
    if (x_windows) x_windows->ShowResult(*this);
  });
  c.on(
      kRParamDefinitions,
      [this] { RunRParamDefinitions(x_doc, x_windows ? x_windows->Comm() : nullptr, -1, this); },
      [this](platform::ui::CommandUi& ui) { ui.Enable(CanEditRParamDefinitions(x_doc, x_online.online())); });
  c.on(kDefinitionsDialog, [this] {
    RunRParamList(x_doc, x_windows ? x_windows->Comm() : nullptr,
                  CanEditRParamDefinitions(x_doc, x_online.online()), this);
  });
  // Commands listed here are known to the map but stay disabled and do nothing.
  for (std::uint32_t later : {kNcManagement})
    c.on(
        later, [] {}, disabled);
}

// --- edits ----------------------------------------------------------------

void CNCvw::OnContentsChange(int position, int removed, int added) {
  const int blocks = document()->blockCount();
  // Skips empty notifications: nothing removed, nothing added, the same number of blocks and an
  // unmodified document. Anything else goes on to the listeners.
  if (removed == added && blocks == x_blockCount && !document()->isModified() && removed == 0) return;
  NcEdit edit;
  edit.position = position;
  edit.removedChars = removed;
  if (added > 0) {
    QTextCursor c(document());
    c.setPosition(position);
    // Qt may count the closing paragraph separator in added, for instance when the whole text is
    // set, and a cursor refuses a position past the end. For "abc" characterCount() is 4, so the
    // last valid position is 3.
    c.setPosition(std::min(position + added, document()->characterCount() - 1), QTextCursor::KeepAnchor);
    // selectedText() marks line ends with the Unicode paragraph separator. They must become
    // newlines here, because the line count below looks for those.
    edit.inserted = c.selectedText().replace(QChar::ParagraphSeparator, u'\n');
  }
  // The block count changes by inserted minus removed line ends, so the removed ones follow from
  // it. Replacing three lines by two in a text of 10 blocks leaves 9, and 10 - 9 + 1 gives 2
  // removed line ends.
  edit.removedLines = x_blockCount - blocks + static_cast<int>(edit.inserted.count(u'\n'));
  // The text has already changed at this point, but what lies before position has not, so the
  // number is the same line before and after the edit.
  edit.firstLine = document()->findBlock(position).blockNumber() + 1;
  x_blockCount = blocks;
  // A listener must not add another listener from within its call, since growing the vector would
  // invalidate this loop.
  for (const EditListener& l : x_listeners) l(edit);
}

bool CNCvw::canInsertFromMimeData(const QMimeData* source) const { return source->hasText(); }

void CNCvw::insertFromMimeData(const QMimeData* source) {
  if (isReadOnly() || !source->hasText()) return;
  const QString text = source->text();
  // Set before the insertion, because insertText already runs the edit listeners and they may ask
  // for it. The count is line ends plus one: "a\nb" gives 2 and a single word gives 1.
  x_pastedLines = static_cast<int>(text.count(u'\n')) + 1;
  textCursor().insertText(text);
  ensureCursorVisible();
}

void CNCvw::dropEvent(QDropEvent* event) { event->ignore(); }

// Escape and a plain Insert are handled here completely and never reach the base class. Other keys
// first settle the state of the parameter information, then edit the text, and then refresh that
// information.
void CNCvw::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Escape) {
    QTextCursor c = textCursor();
    c.clearSelection();
    setTextCursor(c);
    // Keeps the parameter information from returning with the next typed character. A navigation
    // key from the list below, a mouse press or the context menu lifts this again.
    x_infoSuppressed = true;
    if (x_windows) x_windows->HidePopups();
    return;
  }
  if (key == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
    setOverwriteMode(!overwriteMode());
    // overwriteMode() already has its new value here, so its negation is the insert mode the
    // document has to remember.
    x_doc.SetInsertMode(!overwriteMode());
    UpdateCaretStatus();
    return;
  }
  static const int navigation[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_PageUp, Qt::Key_PageDown,
                                   Qt::Key_End,    Qt::Key_Home,  Qt::Key_Up,     Qt::Key_Down};
  if (std::find(std::begin(navigation), std::end(navigation), key) != std::end(navigation)) {
    x_infoSuppressed = false;
    if (x_windows) x_windows->HideParamInfo();
  }
  // The base class must act first: the parameter information shown below depends on the text and
  // caret as they are after the key.
  QPlainTextEdit::keyPressEvent(event);
  const QString typed = event->text();
  const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
  // Delete yields no printable text but still changes the line, so it is named separately.
  if (!isReadOnly() && (printable || key == Qt::Key_Delete)) RefreshParamInfo();
}

void CNCvw::RefreshParamInfo() {
  if (x_windows && !x_infoSuppressed) x_windows->ShowParamInfo(*this);
}

void CNCvw::mousePressEvent(QMouseEvent* event) {
  x_infoSuppressed = false;
  if (x_windows) x_windows->HidePopups();
  QPlainTextEdit::mousePressEvent(event);
  UpdateCaretStatus();
}

void CNCvw::scrollContentsBy(int dx, int dy) {
  if (x_windows) x_windows->HideParamInfo();
  QPlainTextEdit::scrollContentsBy(dx, dy);
}

void CNCvw::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  UpdateCaretStatus();
  if (x_windows) x_windows->ViewFocused(*this);
  // Only refreshes a result window that already exists, so taking the focus does not open one.
  if (x_windows && x_windows->resultWindow()) x_windows->ShowResult(*this);
  Q_EMIT focused(this);
}

void CNCvw::UpdateCaretStatus() {
  if (!x_host) return;
  const QTextCursor c = textCursor();
  x_host->SetCaretStatus(c.blockNumber() + 1, c.positionInBlock() + 1, overwriteMode() ? "OVR" : "INS");
}

// The map takes a 0-based line and gives the 0-based line where that text stands now, or a
// negative number when there is no mark. Nothing has been moved or activated when this returns
// false.
bool CNCvw::JumpToError(long line, long column) {
  const int current = x_compile->lineMap().Lookup(static_cast<int>(line - 1));
  const QTextBlock block = document()->findBlockByNumber(current);
  if (current < 0 || !block.isValid()) return false;
  // A block's length includes its separator, so the largest column is the end of the line. "G1 X5"
  // has length 6: column 40 becomes 5, and a negative column becomes 0.
  const int at = static_cast<int>(std::clamp<long>(column, 0, block.length() - 1));
  QTextCursor c(block);
  c.setPosition(block.position() + at);
  setTextCursor(c);
  ensureCursorVisible();
  if (x_host) x_host->SetCaretStatus(current + 1, at + 1, overwriteMode() ? "OVR" : "INS");
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame && frame->mdiArea())
    frame->mdiArea()->setActiveSubWindow(frame);
  // The result window is a window of its own: the editor's window takes the
  // keyboard from it, so the user types on at the error.
  window()->raise();
  window()->activateWindow();
  setFocus(Qt::OtherFocusReason);
  return true;
}

int CNCvw::firstVisibleLine() const { return firstVisibleBlock().blockNumber() + 1; }

// Line numbers are 1-based, and 0 or less means the first line. Beyond the end of the text nothing
// moves.
void CNCvw::ScrollToLine(int line) {
  const QTextBlock block = document()->findBlockByNumber(std::max(0, line - 1));
  if (!block.isValid()) return;
  QTextCursor c(block);
  setTextCursor(c);
  // Without line wrapping each block is one scroll step, so the block number serves as the scroll
  // value. It is set after the caret, because placing the caret may scroll the view by itself.
  verticalScrollBar()->setValue(block.blockNumber());
}

std::string CNCvw::LineToCaret() const {
  const QTextCursor c = textCursor();
  return platform::ui::toCp1252(c.block().text().left(c.positionInBlock()));
}

QPoint CNCvw::CaretScreenPoint() const {
  // The first non-blank character of the caret's line.
  QTextCursor c = textCursor();
  const QString text = c.block().text();
  int first = 0;
  while (first < text.size() && (text[first] == u' ' || text[first] == u'\t')) ++first;
  // The cursor is a copy, so moving it leaves the user's caret where it is. On a blank line it
  // ends up at the line's end.
  c.setPosition(c.block().position() + first);
  return viewport()->mapToGlobal(cursorRect(c).topLeft());
}

int CNCvw::LineHeight() const { return fontMetrics().height(); }

// --- find and replace --------------------------------------------------------

void CNCvw::OnFind(bool replace) {
  // At most one search dialog belongs to a view. The old one is closed before the pointer is
  // replaced, and since it deletes itself on closing, x_find falls back to null when the user
  // closes it.
  if (x_find) x_find->close();
  x_find = new CFindReplaceDlg(*this, replace, this);
  x_find->setAttribute(Qt::WA_DeleteOnClose);
  x_find->show();
}

namespace {

QTextDocument::FindFlags findFlags(bool matchCase, bool wholeWord) {
  QTextDocument::FindFlags flags;
  if (matchCase) flags |= QTextDocument::FindCaseSensitively;
  if (wholeWord) flags |= QTextDocument::FindWholeWords;
  return flags;
}

void inform(int textId) {
  project::model::Message m;
  m.text(textId);
  m.icon = project::model::MessageIcon::Information;
  project::model::showMessage(m);
}

}  // namespace

// The search runs from the caret to the end of the text and does not wrap round. An empty search
// text counts as not found.
bool CNCvw::FindNext(const QString& what, bool matchCase, bool wholeWord, bool reportMissing) {
  if (!what.isEmpty() && find(what, findFlags(matchCase, wholeWord))) {
    if (auto* frame = parentWidget()) frame->raise();
    return true;
  }
  if (reportMissing) inform(NcText::kNotFound);
  return false;
}

void CNCvw::ReplaceSelection(const QString& what, const QString& with, bool matchCase, bool wholeWord) {
  if (isReadOnly()) return;
  QTextCursor c = textCursor();
  // The selection need not come from a search, so it is compared before being overwritten. The
  // comparison follows matchCase; wholeWord affects just the search that follows.
  if (c.hasSelection() &&
      QString::compare(c.selectedText(), what, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0)
    c.insertText(with);
  FindNext(what, matchCase, wholeWord);
}

int CNCvw::ReplaceAll(const QString& what, const QString& with, bool matchCase, bool wholeWord) {
  if (isReadOnly() || what.isEmpty()) return 0;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QTextCursor at = textCursor();
  // Starting at the beginning of the selection includes a match that is currently selected, for
  // instance by FindNext. Text before it is left alone.
  at.setPosition(at.selectionStart());
  QTextCursor edit(document());
  // The edit block makes all replacements a single undo step. It must be closed before the message
  // box appears, as must the wait cursor.
  edit.beginEditBlock();
  int count = 0;
  for (QTextCursor hit = document()->find(what, at, findFlags(matchCase, wholeWord)); !hit.isNull();
       hit = document()->find(what, hit, findFlags(matchCase, wholeWord))) {
    // After the insertion hit stands behind the new text, and the next search starts there.
    // Replacing "a" by "aa" therefore ends instead of finding its own result again.
    hit.insertText(with);
    ++count;
  }
  edit.endEditBlock();
  QApplication::restoreOverrideCursor();
  inform(NcText::kReplaced);
  return count;
}

// --- font, printing, help ----------------------------------------------------------

void CNCvw::ApplyFont(const QFont& font) {
  x_doc.SetEditorFont(font);
  setFont(font);
  document()->setDefaultFont(font);
}

void CNCvw::OnFontDialog() {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, font(), this, QString(), QFontDialog::MonospacedFonts);
  if (ok) ApplyFont(chosen);
}

void CNCvw::OnPrintPreview() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog preview(&printer, this);
  // The preview may ask for the pages repeatedly, for example after a change of paper. PrintTo can
  // be run again each time because it works on a copy of the text.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, &CNCvw::PrintTo);
  platform::ui::execModal(preview);
}

void CNCvw::OnPrint() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (platform::ui::execModal(dialog) == QDialog::Accepted) PrintTo(&printer);
}

void CNCvw::PrintTo(QPrinter* printer) {
  // The margins have to be set before the painter starts on the printer, and the page rectangle
  // below depends on them.
  printer->setPageMargins(QMarginsF(kPageMarginMm, kPageMarginMm, kPageMarginMm, kPageMarginMm),
                          QPageLayout::Millimeter);
  QPainter painter(printer);
  if (!painter.isActive()) return;
  // The print rectangle's units are those of a 600-dpi printer.
  const double unit = printer->resolution() / 600.0;
  // The paint rectangle is moved to the origin, since the painter's zero point is already the
  // corner inside the margins. The indents are then scaled by unit, which is 2 at 1200 dpi.
  const QRect page = printer->pageLayout()
                         .paintRectPixels(printer->resolution())
                         .translated(-printer->pageLayout().paintRectPixels(printer->resolution()).topLeft());
  const QRect text =
      page.adjusted(static_cast<int>(kPrintIndentLeft * unit), static_cast<int>(kPrintIndentTop * unit), 0,
                    -static_cast<int>(kPrintIndentBottom * unit));
  // Printing from a copy leaves the editor's layout untouched and carries no highlighting. The
  // printer is set as paint device so that fonts are measured in its resolution, and the page size
  // makes the layout break into pages of the text area's height.
  QTextDocument copy;
  copy.setDefaultFont(font());
  copy.setPlainText(toPlainText());
  copy.setDocumentMargin(0);
  copy.documentLayout()->setPaintDevice(printer);
  copy.setPageSize(text.size());
  std::string header = window()->windowTitle().toStdString();
  if (x_host && x_host->ProjectConfig()) {
    const auto* project = x_host->ProjectConfig();
    header.append(" ").append(project->GetProjectName()).append(":  ").append(project->GetSteuerungstyp());
    header.append("    ").append(project->GetName());
  }
  // The C locale keeps day and month names English whatever the user's language. The day is padded
  // with a blank to two places, so the stamp has a constant width.
  const QString stamp = QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("ddd MMM "));
  const QDateTime now = QDateTime::currentDateTime();
  const QString date = stamp + QStringLiteral("%1 ").arg(now.date().day(), 2) +
                       QLocale::c().toString(now, QStringLiteral("HH:mm:ss yyyy"));
  const int pages = std::max(1, copy.pageCount());
  for (int i = 0; i < pages; ++i) {
    if (i > 0) printer->newPage();
    painter.setFont(font());
    const int ascent = painter.fontMetrics().ascent();
    painter.drawText(QPoint(0, ascent), QString::fromStdString(header));
    const int footerY = page.bottom() - static_cast<int>(kPrintFooterAboveBottom * unit);
    painter.drawText(QPoint(0, footerY),
                     platform::ui::resString(NcText::kPage) + QStringLiteral(" %1").arg(i + 1));
    const QString right = QStringLiteral(" ") + date;
    painter.drawText(QPoint(page.right() - static_cast<int>(kPrintDateRightGap * unit) -
                                painter.fontMetrics().horizontalAdvance(right),
                            footerY),
                     right);
    painter.save();
    // The copy is one tall strip with page i starting at i times the text height. With a height of
    // 6000, page index 2 is shifted up by 12000 and the clip starts at 12000, so that part lands
    // at the top of the text area.
    painter.translate(text.left(), text.top() - i * text.height());
    copy.drawContents(&painter, QRectF(0, i * text.height(), text.width(), text.height()));
    painter.restore();
  }
}

// A selection is looked up in place of the caret's line. Keyword 0, a negative result and the two
// special values all give the slot's base, so help still opens when no keyword is recognised.
std::uint32_t CNCvw::HelpContextAtCaret() const {
  const QTextCursor c = textCursor();
  const QString text = c.hasSelection() ? c.selectedText() : c.block().text();
  int keyword = -1;
  if (!x_doc.syntaxPath().empty())
    keyword = NcProgramCheck(x_doc.syntax()).KeywordAt(platform::ui::toCp1252(text));
  if (keyword == kEmptyKeyword || keyword == kUncheckedKeyword) keyword = 0;
  const std::uint32_t base =
      static_cast<std::uint32_t>(x_doc.slot() + static_cast<int>(kHelpSlotBase)) * kHelpSlotFactor;
  return keyword >= 0 ? base + static_cast<std::uint32_t>(keyword) : base;
}

void CNCvw::OnContextHelp() {
  if (x_host) x_host->ShowKindHelpFile(kNcHelpKey, 2, HelpContextAtCaret());
}

void CNCvw::contextMenuEvent(QContextMenuEvent* event) {
  if (x_windows) x_windows->HidePopups();
  x_infoSuppressed = false;
  QMenu popup(this);
  FillNcMenu(popup, NcEditorId::kContextMenu,
             [this] { return std::vector<const platform::ui::CommandMap*>{&x_commands}; });
  if (!popup.isEmpty()) popup.exec(event->globalPos());
}

// --- online -----------------------------------------------------------------------

bool CNCvw::CommOnline() const { return x_windows && x_windows->Comm() && x_windows->Comm()->IsOnline(); }

void CNCvw::CountIn() {
  if (x_windows && x_windows->Comm()) x_windows->Comm()->CountIn();
}

void CNCvw::CountOut() {
  if (x_windows && x_windows->Comm()) x_windows->Comm()->CountOut();
}

void CNCvw::SetReadOnly(bool readOnly) {
  setReadOnly(readOnly);
  if (auto* frame = qobject_cast<CMDINcHelpWnd*>(parentWidget())) frame->UpdateCaption(readOnly);
  // Popups that help with typing have no use once the text cannot be edited.
  if (readOnly && x_windows) x_windows->HidePopups();
}

bool CNCvw::PostAck(platform::msg::Hwnd linkWindow, std::uint32_t message) {
  return platform::msg::PostMessage(linkWindow, message, 0, 0);
}

bool CNCvw::RParamWindowsOpen() const { return x_windows && x_windows->RParamWindowsOpen(); }

void CNCvw::CloseOffline() {
  if (x_windows) x_windows->CloseEditorOffline(*this);
}

// The line is 1-based, and 0 means there is none. The old selection is cleared first so that a
// line executed earlier does not stay marked.
void CNCvw::SelectExecutingLine(std::uint32_t line) {
  QTextCursor c = textCursor();
  c.clearSelection();
  const QTextBlock block = document()->findBlockByNumber(static_cast<int>(line) - 1);
  if (line == 0 || !block.isValid()) {  // beyond the text: nothing is selected
    setTextCursor(c);
    return;
  }
  c.setPosition(block.position());
  // One less than the block's length leaves out the separator, so the selection does not run into
  // the next line.
  c.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
  setTextCursor(c);
  ensureCursorVisible();
}

void CNCvw::Warn(int textId, const std::string& detail) {
  project::model::Message m;
  if (textId != 0) m.text(textId);
  // With a text id the detail follows after a blank line; with id 0 the detail is the whole
  // message.
  if (!detail.empty()) m.literal(textId != 0 ? std::string("\n\n").append(detail) : detail);
  m.icon = project::model::MessageIcon::Warning;
  // The editor's boxes name its program, as its window does.
  m.caption = x_doc.displayName();
  project::model::showMessage(m);
}

void CNCvw::UpdateCursorShape() {
  // While a request is pending, the busy arrow stands for tracking on and the wait cursor for
  // tracking off.
  if (x_online.requestPending())
    viewport()->setCursor(x_online.tracking() ? Qt::BusyCursor : Qt::WaitCursor);
  else
    viewport()->setCursor(Qt::IBeamCursor);
}

}  // namespace nc::ui
