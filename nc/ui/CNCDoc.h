#pragma once
// The document of one open NC program: its text (stored as Windows-1252
// with CR LF), its R-parameter definitions, its syntax definition and the
// flags that decide what must be saved. Opening keeps every byte; a save
// replaces the program, its definitions and their texts as one set, so a
// failed or interrupted save leaves the last whole save.

#include <QFont>
#include <QTextDocument>

#include <string>
#include <vector>

#include "nc/core/NcDefinitionTexts.h"
#include "nc/core/NcSyntaxDefinition.h"
#include "records/CParamDefTabelle.h"

namespace nc::ui {

class CNCvw;

class CNCDoc {
 public:
  CNCDoc();

  // Reads the program; false (with message 16119) when it cannot be read.
  bool OnOpenDocument(const std::string& path);
  // Saves the text (and the definitions when they changed) under path;
  // false, with 6112 naming the file that could not be written, when nothing
  // was saved.
  bool OnSaveDocument(const std::string& path);
  // What a save of the program under its own path did.
  enum class SaveResult { kSaved, kFileFailed, kRemovalFailed };
  // Saves what the flags ask for as one set: the text, the definitions and
  // the texts of every language are replaced together or not at all, and
  // removals (the code and archive of the old program) go with them. A file
  // that cannot be written shows 6112 with its name; a removal that cannot be
  // made shows nothing (the caller says which). The flags stay set on failure.
  SaveResult SaveProgram(const std::vector<std::string>& removals = {});
  // Saves the definitions and their texts alone (the text is saved already).
  bool SaveDefinitions();
  // 1 when something must be saved (save-pending set when the text must).
  int NeedsSave();
  // The save question 6016; false when the user cancels or the save fails.
  bool SaveModified();
  // Saves under path, or under a name the user chooses when path is empty.
  bool DoSave(const std::string& path);

  // The slot's program: the display name and the definitions beside it with
  // the texts of every language (those of languagePrefix in the records).
  // False when the definitions do not load: the document then has no slot
  // and no syntax definition.
  bool AttachProgram(int slot, const std::string& displayName, const std::string& parameterPath,
                     const std::string& languagePrefix);
  // The definitions of the program at path: the parameter file is the path
  // up to its last '.' and ".fhr"; loaded with its language texts. -1 when
  // the path has no '.' (no parameter file, an empty table), else the load's code.
  int LoadParamDefinitions(const std::string& path);
  // Reads the syntax definition beside the program (path rules); false
  // when it does not read (no parameter information, function list or compile).
  bool LoadSyntax(const std::string& languagePrefix);
  // The user interface's language prefix ("d_", "e_") of the texts.
  void SetLanguage(const std::string& prefix) { x_language = prefix; }

  QTextDocument& text() { return x_text; }
  bool IsModified() const { return x_text.isModified(); }
  void SetModified(bool on) { x_text.setModified(on); }
  std::string Title() const;

  int slot() const { return x_slot; }
  const std::string& programPath() const { return x_programPath; }
  const std::string& displayName() const { return x_displayName; }
  const std::string& syntaxPath() const { return x_syntaxPath; }
  const std::string& codePath() const { return x_codePath; }
  const std::string& parameterPath() const { return x_parameterPath; }
  const NcSyntaxDefinition& syntax() const { return x_syntax; }
  NcSyntaxDefinition& syntax() { return x_syntax; }
  CParamDefTabelle& definitions() { return x_definitions; }
  const std::vector<std::string>& templateNames() const { return x_templateNames; }

  bool insertMode() const { return x_insertMode; }
  void SetInsertMode(bool on) { x_insertMode = on; }
  const QFont& editorFont() const { return x_font; }
  void SetEditorFont(const QFont& font) { x_font = font; }

  // The save flags: the definitions must be saved; both must be saved; the
  // text must be saved.
  bool definitionsChanged = false;
  bool definitionsAndText = false;
  bool savePending = false;

  CNCvw* firstView() const { return x_view; }
  void SetFirstView(CNCvw* view) { x_view = view; }

 private:
  std::string EditorBytes() const;
  bool WriteText(const std::string& path);
  int LoadDefinitionsAt(const std::string& parameterPath);
  SaveResult WriteFiles(bool text, bool definitions, const std::vector<std::string>& removals);

  QTextDocument x_text;
  QFont x_font;
  bool x_insertMode = true;
  int x_slot = -1;
  std::string x_programPath, x_displayName, x_syntaxPath, x_codePath, x_parameterPath;
  CParamDefTabelle x_definitions;
  NcDefinitionTexts x_texts;
  NcSyntaxDefinition x_syntax;
  std::vector<std::string> x_templateNames;
  std::string x_language;  // the user interface's language prefix
  CNCvw* x_view = nullptr;
};

}  // namespace nc::ui
