#pragma once
// The editor of one NC program: a plain-text editor on the document's text
// with the program's colours, Qt's undo and redo, plain-text paste, find and
// replace, font choice, printing, context help, the caret in the status bar,
// the parameter information and the function list, and the online state in
// which the text is read-only and can follow the line the controller executes.
// Every edit is offered to listeners (for the error-line map of compiling).

#include <QPlainTextEdit>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

#include "nc/core/NcEditorOnline.h"
#include "nc/core/NcSettingsFile.h"
#include "platform/ui/CommandMap.h"

class QPrinter;

namespace platform::msg {
class MessageWindow;
}
namespace project::model {
class WindowHost;
}

namespace nc::ui {

class CNCDoc;
class NcHighlighter;
class NcEditorWindows;
class CFindReplaceDlg;
class NcEditorCompile;

// One edit of the text: at position, removedChars characters (spanning
// removedLines line ends) gave way to inserted.
struct NcEdit {
  int position = 0;
  int removedChars = 0;
  int removedLines = 0;
  QString inserted;
  int firstLine = 0;  // 1-based line of position
};

class CNCvw : public QPlainTextEdit, public NcEditorOnlineHost {
  Q_OBJECT
 public:
  // windows and host may be null (a view on its own, as in tests).
  CNCvw(CNCDoc& doc, const NcEditorSettings& settings, NcEditorWindows* windows,
        project::model::WindowHost* host, QWidget* parent = nullptr);
  ~CNCvw() override;

  CNCDoc& ncDoc() { return x_doc; }
  platform::ui::CommandMap& commands() { return x_commands; }
  NcEditorOnline& online() { return x_online; }
  NcHighlighter& highlighter() { return *x_highlighter; }
  platform::msg::Hwnd EditorWindow() const override;

  int windowNumber() const { return x_window; }
  void SetWindowNumber(int n) { x_window = n; }
  int pastedLines() const { return x_pastedLines; }
  // Pastes the data's plain text (what the paste command does with the clipboard's).
  void PasteFrom(const QMimeData* data) { insertFromMimeData(data); }
  int firstVisibleLine() const;
  void ScrollToLine(int line);

  using EditListener = std::function<void(const NcEdit&)>;
  void AddEditListener(EditListener listener) { x_listeners.push_back(std::move(listener)); }

  // Writes line, column and mode into the status bar.
  void UpdateCaretStatus();
  // Find (or find and replace) in a modeless dialog.
  void OnFind(bool replace);
  // Finds the next occurrence from the caret; false (after 6021) when none.
  bool FindNext(const QString& what, bool matchCase, bool wholeWord, bool reportMissing = true);
  // Replaces the selection when it is the text sought, then finds the next.
  void ReplaceSelection(const QString& what, const QString& with, bool matchCase, bool wholeWord);
  // Replaces every occurrence from the caret on as one edit, then 6022; the count.
  int ReplaceAll(const QString& what, const QString& with, bool matchCase, bool wholeWord);
  void ApplyFont(const QFont& font);
  // Header and footer on every page, the text in between.
  void PrintTo(QPrinter* printer);
  // The help context at the caret: the keyword's number plus the slot's base.
  std::uint32_t HelpContextAtCaret() const;
  // The text of the caret's line up to the caret.
  std::string LineToCaret() const;
  // The caret's point on the screen and the line height.
  QPoint CaretScreenPoint() const;
  int LineHeight() const;
  // Compiling from this editor and its error-line map.
  NcEditorCompile& compiling() { return *x_compile; }
  // Puts the caret on an error of the last result: line (1-based) as the
  // result names it, column 0-based; false when the line has no mark.
  bool JumpToError(long line, long column);
  void SetParamInfoSuppressed(bool on) { x_infoSuppressed = on; }
  bool paramInfoSuppressed() const { return x_infoSuppressed; }

 Q_SIGNALS:
  void focused(CNCvw* view);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void dropEvent(QDropEvent* event) override;

 public:
  // NcEditorOnlineHost
  bool CommOnline() const override;
  void CountIn() override;
  void CountOut() override;
  void SetReadOnly(bool readOnly) override;
  bool PostAck(platform::msg::Hwnd linkWindow, std::uint32_t message) override;
  bool RParamWindowsOpen() const override;
  void CloseOffline() override;
  void SelectExecutingLine(std::uint32_t line) override;
  void Warn(int textId, const std::string& detail) override;

 private:
  void BuildCommands();
  void OnContentsChange(int position, int removed, int added);
  void OnPrintPreview();
  void OnPrint();
  void OnFontDialog();
  void OnContextHelp();
  void RefreshParamInfo();
  void UpdateCursorShape();

  CNCDoc& x_doc;
  const NcEditorSettings& x_settings;
  // Null once the editors' owner is gone (it may go first at the end).
  QPointer<NcEditorWindows> x_windows;
  project::model::WindowHost* x_host;
  NcHighlighter* x_highlighter;
  platform::ui::CommandMap x_commands;
  NcEditorOnline x_online;
  std::unique_ptr<platform::msg::MessageWindow> x_messages;
  std::unique_ptr<NcEditorCompile> x_compile;
  std::vector<EditListener> x_listeners;
  QPointer<CFindReplaceDlg> x_find;
  int x_window = -1;
  int x_pastedLines = 0;
  int x_blockCount = 1;
  bool x_infoSuppressed = false;
};

}  // namespace nc::ui
