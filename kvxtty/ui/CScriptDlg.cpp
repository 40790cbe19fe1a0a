/*
 * Lets the user type, load and save a script and hands it to the view's TerminalScriptRunner,
 * which the dialog borrows. Load and Save work on the edit, and file_ carries the last path into
 * the next file dialog. StartScript passes the current text on with folder_, so unsaved changes
 * run too. The runner reports back through the hidden message window, whose handler makes the
 * start button usable again.
 */
#include "kvxtty/ui/CScriptDlg.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "kvxtty/core/KvxTtyConstants.h"
#include "kvxtty/core/TerminalScript.h"
#include "kvxtty/core/TerminalTexts.h"
#include "kvxtty/ui/CKvxttyView.h"
#include "kvxtty/ui/SmallDialogs.h"
#include "platform/fs/Fs.h"
#include "platform/ui/MessageBox.h"
#include "kvxtty/ui/KvxttyUiConstants.h"

namespace kvxtty::ui {

namespace {
constexpr std::uint32_t kEditId = 1000;
constexpr std::uint32_t kLoadId = 32798;
constexpr std::uint32_t kSaveId = 32799;
constexpr std::uint32_t kFontId = 32797;
constexpr const char* kCaptionText = "Script-editor";
constexpr const char* kFilter = "Script File (*.script);;All Files (*)";
constexpr int kEditorFontPixels = 13;
}  // namespace

CScriptDlg::CScriptDlg(CKvxttyView& view, QWidget* parent)
    : ResourceDialog(kScriptDialogId, parent), view_(view) {
  setObjectName("CScriptDlg");
  setWindowTitle(kCaptionText);
  auto* layout = new QVBoxLayout(this);
  auto* menus = new QMenuBar(this);
  QMenu* functions = menus->addMenu("&Functions");
  // The action's object name is its bare command number, while the controls below put "id" in
  // front of theirs.
  const auto add = [&](std::uint32_t id, const char* text, auto slot) {
    QAction* a = functions->addAction(text, this, slot);
    a->setObjectName(QString::number(id));
  };
  // A cancelled file dialog returns an empty path, which Load and Save ignore.
  add(kLoadId, "&Load scriptfile", [this] { Load(QFileDialog::getOpenFileName(this, {}, file_, kFilter)); });
  add(kSaveId, "&Save script", [this] { Save(QFileDialog::getSaveFileName(this, {}, file_, kFilter)); });
  add(kFontId, "&Font....", [this] { chooseFont(); });
  layout->setMenuBar(menus);
  edit_ = new QPlainTextEdit(this);
  edit_->setObjectName(QStringLiteral("id%1").arg(kEditId));
  QFont font("Courier New");
  // The hint makes Qt choose another typewriter face where Courier New is not installed.
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(kEditorFontPixels);
  edit_->setFont(font);
  layout->addWidget(edit_);
  start_ = new QPushButton("Start script", this);
  start_->setObjectName("id1");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("id2");
  auto* row = new QHBoxLayout;
  row->addWidget(start_);
  row->addWidget(cancel);
  layout->addLayout(row);
  connect(start_, &QPushButton::clicked, this, &CScriptDlg::StartScript);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  window_ = std::make_unique<platform::msg::MessageWindow>(
      [this](platform::msg::UINT m, platform::msg::WParam, platform::msg::LParam) {
        if (m == ScriptMessage::kEditorDone) {
          start_->setEnabled(true);
          edit_->setFocus();
        }
        return platform::msg::LResult{0};
      });
}

// Takes the window handle back from the runner. This body runs before window_ is destroyed, so the
// runner, which belongs to the view, does not keep the handle of a window that is gone.
CScriptDlg::~CScriptDlg() { view_.Runner().SetNotify(platform::msg::Hwnd::Null, 0); }

void CScriptDlg::Load(const QString& path) {
  if (path.isEmpty()) return;
  std::string text;
  if (platform::fs::readFile(path.toStdString(), text) != 0) {
    // A failed read leaves the text, folder_, file_ and the caption as they were.
    platform::ui::messageBox(this, Text(TextId::kConvertFailed + view_.LanguageOffset()));
    return;
  }
  edit_->setPlainText(QString::fromStdString(text));
  // Handed to the script together with its text. It stays empty until a file has been loaded.
  folder_ = QFileInfo(path).absolutePath().toStdString();
  file_ = path;
  setWindowTitle(QStringLiteral("%1 - %2").arg(kCaptionText, QFileInfo(path).fileName()));
}

void CScriptDlg::Save(const QString& path) {
  if (path.isEmpty()) return;
  if (platform::fs::writeAtomic(path.toStdString(), edit_->toPlainText().toStdString()) != 0) {
    platform::ui::messageBox(this, Text(TextId::kFileError + view_.LanguageOffset()));
    return;
  }
  file_ = path;
}

// Runs in the terminal window; the program stays open at its end.
void CScriptDlg::StartScript() {
  // Blocks a second start until kEditorDone arrives.
  start_->setEnabled(false);
  TerminalScript script;
  script.SetText(edit_->toPlainText().toStdString(), folder_);
  TerminalScriptRunner& runner = view_.Runner();
  runner.SetCloseAtEnd(false);
  // Set before the start, so that even a script that ends at once finds the window to report to.
  runner.SetNotify(window_->hwnd(), ScriptMessage::kEditorDone);
  runner.StartScript(script.Lines(), script.Folder());
}

void CScriptDlg::chooseFont() {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, edit_->font(), this);
  if (ok) edit_->setFont(chosen);
}

}  // namespace kvxtty::ui
