/*
 * Loads an NC program with its companion files, tracks what has changed and writes it back.
 * OnOpenDocument must come before LoadSyntax, which derives its paths from the program's path. A
 * save under the program's own path runs from OnSaveDocument through SaveProgram to WriteFiles,
 * while another path receives only the text, through WriteText. The public flags and the text's
 * modified state choose what is written, and WriteFiles clears those it has dealt with after the
 * whole set succeeded.
 */
#include "nc/ui/CNCDoc.h"

#include <QFileDialog>
#include <QPlainTextDocumentLayout>

#include "nc/core/NcEditorText.h"
#include "nc/ui/NcUiConstants.h"
#include "platform/fs/Fs.h"
#include "project/model/Messages.h"

namespace nc::ui {

namespace {

std::string fileName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

CNCDoc::CNCDoc() {
  // QPlainTextEdit needs a document with this layout class; the default layout of QTextDocument
  // does not work with it.
  x_text.setDocumentLayout(new QPlainTextDocumentLayout(&x_text));
  x_font = QFont(QString::fromLatin1(kEditorFontFace), kEditorFontPt);
  x_font.setStyleHint(QFont::TypeWriter);
  x_font.setFixedPitch(true);
  x_text.setDefaultFont(x_font);
}

bool CNCDoc::OnOpenDocument(const std::string& path) {
  std::string bytes;
  if (platform::fs::readFile(path, bytes) != 0) {
    project::model::Message m;
    m.text(NcText::kFileNotLoaded).literal(path);
    m.icon = project::model::MessageIcon::Warning;
    project::model::showMessage(m);
    return false;
  }
  x_text.setPlainText(QString::fromStdString(programToEditorText(bytes)));
  // Without this, undo could go back past the loaded text. The path is set only after a successful
  // read, so a failed open leaves the earlier text and path alone.
  x_text.clearUndoRedoStacks();
  x_text.setModified(false);
  x_programPath = path;
  return true;
}

std::string CNCDoc::Title() const { return project::model::textById(NcText::kNcPrograms); }

bool CNCDoc::AttachProgram(int slot, const std::string& displayName, const std::string& parameterPath,
                           const std::string& languagePrefix) {
  x_slot = slot;
  x_displayName = displayName;
  x_language = languagePrefix;
  // The language must be set before this call, which uses it to load the texts.
  if (LoadDefinitionsAt(parameterPath) != 0) {
    x_slot = -1;
    x_syntaxPath.clear();
    x_text.setModified(false);
    return false;
  }
  return true;
}

int CNCDoc::LoadParamDefinitions(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  // A dot before the last slash belongs to a directory: "/a.b/prog" has its dot at 2 and slash at
  // 4, so it has no extension. The emptied path also keeps WriteFiles from writing definitions.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    x_definitions.RemoveAll();
    x_parameterPath.clear();
    return -1;
  }
  return LoadDefinitionsAt(path.substr(0, dot) + ".fhr");
}

int CNCDoc::LoadDefinitionsAt(const std::string& parameterPath) {
  // When no existing file is found the given path is kept, so it still names the target of a later
  // save.
  x_parameterPath = platform::fs::findExisting(parameterPath).value_or(parameterPath);
  x_definitions.RemoveAll();
  const int loaded = x_definitions.Load(x_parameterPath);
  if (loaded == 0) x_texts.Load(x_parameterPath, x_language, x_definitions);
  return loaded;
}

bool CNCDoc::LoadSyntax(const std::string& languagePrefix) {
  x_language = languagePrefix;
  x_syntaxPath = companionPath(x_programPath, "sdf");
  x_codePath = companionPath(x_programPath, "cod");
  if (x_syntaxPath.empty()) return false;
  if (const auto found = platform::fs::findExisting(x_syntaxPath)) x_syntaxPath = *found;
  // Success is 1 here, unlike the 0 of the definitions' Load. On failure the syntax path is
  // emptied, but the code path stays set.
  if (x_syntax.Read(x_syntaxPath, languagePrefix) != 1) {
    x_syntaxPath.clear();
    return false;
  }
  // The templates of new R-parameter definitions: each entry up to the first
  // whose second character is 'E', from its fourth character, cut three
  // characters before its first '@'.
  x_templateNames.clear();
  for (const std::string& entry : x_syntax.ncRParamDefault) {
    if (entry.size() > 1 && entry[1] == 'E') break;
    if (entry.size() < 4) continue;
    // For "12 R5   @7" the '@' is at 8, so end is 5 and the name is "R5". An '@' at 3 to 6 leaves
    // an empty name in the list, whereas an entry under four characters adds none.
    const std::size_t at = entry.find('@');
    const std::size_t end = at == std::string::npos || at < 3 ? entry.size() : at - 3;
    x_templateNames.push_back(end > 3 ? entry.substr(3, end - 3) : std::string());
  }
  return true;
}

// Not a pure query: it also sets savePending when the text must be written. Changed definitions
// alone return 1 without setting it.
int CNCDoc::NeedsSave() {
  if (x_text.isModified() || definitionsAndText) {
    savePending = true;
    return 1;
  }
  return definitionsChanged ? 1 : 0;
}

std::string CNCDoc::EditorBytes() const {
  // The raw text keeps non-breaking spaces, which toPlainText would turn into plain ones, but it
  // holds Unicode separators that must become '\n' first.
  return editorTextToProgram(x_text.toRawText()
                                 .replace(QChar::ParagraphSeparator, u'\n')
                                 .replace(QChar::LineSeparator, u'\n')
                                 .toStdString());
}

bool CNCDoc::WriteText(const std::string& path) {
  if ((platform::fs::exists(path) && platform::fs::isReadOnly(path)) ||
      platform::fs::writeAtomic(path, EditorBytes()) != 0) {
    project::model::showWarning(NcText::kCannotWrite, {fileName(path)});
    return false;
  }
  x_text.setModified(false);
  savePending = false;
  return true;
}

CNCDoc::SaveResult CNCDoc::WriteFiles(bool text, bool definitions, const std::vector<std::string>& removals) {
  std::vector<std::pair<std::string, std::string>> files;
  if (text) files.emplace_back(x_programPath, EditorBytes());
  // Without a parameter file (no slot) there are no definitions to write.
  definitions = definitions && !x_parameterPath.empty();
  if (definitions) {
    files.emplace_back(x_parameterPath, x_definitions.FileBytes());
    for (NcDefinitionTexts::File& f : x_texts.Files(x_definitions))
      files.emplace_back(f.path, std::move(f.bytes));
  }
  std::vector<platform::fs::FileContent> contents;
  for (const auto& [path, bytes] : files) contents.push_back({path, bytes});
  std::size_t failed = 0;
  if (platform::fs::writeAtomicAll(contents, &failed, removals) != 0) {
    // failed indexes files, with removals counted after them: with four files, 2 names the third
    // file and 4 or more means a removal.
    if (failed >= files.size()) return SaveResult::kRemovalFailed;
    project::model::showWarning(NcText::kCannotWrite, {fileName(files[failed].first)});
    return SaveResult::kFileFailed;
  }
  if (text) {
    x_text.setModified(false);
    savePending = false;
  }
  if (definitions) {
    x_texts.Saved();
    definitionsChanged = false;
    definitionsAndText = false;
  }
  return SaveResult::kSaved;
}

bool CNCDoc::OnSaveDocument(const std::string& path) {
  if (path != x_programPath) {
    // A copy under another name: the program itself is still to be saved.
    const bool modified = x_text.isModified();
    // A successful WriteText clears both states, so they are saved here and put back afterwards.
    const bool pending = savePending;
    const bool written = WriteText(path);
    x_text.setModified(modified);
    savePending = pending;
    return written;
  }
  return SaveProgram() == SaveResult::kSaved;
}

CNCDoc::SaveResult CNCDoc::SaveProgram(const std::vector<std::string>& removals) {
  // Called for its side effect: a modified text sets savePending, which the next line reads. With
  // only definitionsChanged set, the text is left out; definitionsAndText writes both.
  NeedsSave();
  return WriteFiles(savePending || definitionsAndText, definitionsChanged || definitionsAndText, removals);
}

bool CNCDoc::SaveDefinitions() { return WriteFiles(false, true, {}) == SaveResult::kSaved; }

bool CNCDoc::DoSave(const std::string& path) {
  std::string target = path;
  if (target.empty()) {
    const QString chosen =
        QFileDialog::getSaveFileName(nullptr, QString(), QString::fromStdString(x_programPath));
    // Cancelling the file dialog counts as a failed save, so SaveModified returns false too.
    if (chosen.isEmpty()) return false;
    target = chosen.toStdString();
  }
  return OnSaveDocument(target);
}

bool CNCDoc::SaveModified() {
  if (NeedsSave() == 0) return true;
  project::model::Message m;
  m.text(NcText::kSaveQuestion, {x_displayName});
  m.buttons = project::model::MessageButtons::YesNoCancel;
  m.icon = project::model::MessageIcon::Question;
  const int answer = project::model::showMessage(m);
  if (answer == project::model::kAnswerCancel) return false;
  // Answering No lets the caller go on, but leaves the flags and the modified state as they were.
  if (answer == project::model::kAnswerNo) return true;
  // A missing or read-only program file gives an empty path, which makes DoSave ask for a name.
  const bool writable = platform::fs::exists(x_programPath) && !platform::fs::isReadOnly(x_programPath);
  return DoSave(writable ? x_programPath : std::string());
}

}  // namespace nc::ui
