#pragma once
// The document of one open NC program: its text (stored as Windows-1252
// with CR LF), its R-parameter definitions, its syntax definition and the
// flags that decide what must be saved. Opening keeps every byte; saving
// writes the whole text to a temporary file and renames it over the old one,
// so a failed save leaves the program as it was.

#include <QFont>
#include <QTextDocument>

#include <string>
#include <vector>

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
  // false, with 6112 for a target that cannot be written, when the text
  // could not be saved.
  bool OnSaveDocument(const std::string& path);
  // 1 when something must be saved (save-pending set when the text must).
  int NeedsSave();
  // The save question 6016; false when the user cancels or the save fails.
  bool SaveModified();
  // Saves under path, or under a name the user chooses when path is empty.
  bool DoSave(const std::string& path);

  // The slot's program: the display name and the definitions beside it.
  // False when the definitions do not load: the document then has no slot
  // and no syntax definition.
  bool AttachProgram(int slot, const std::string& displayName, const std::string& parameterPath);
  // The definitions of the program at path: the parameter file is the path
  // up to its last '.' and ".fhr"; loaded with its language texts. -1 when
  // the path has no '.' (no parameter file, an empty table), else the load's code.
  int LoadParamDefinitions(const std::string& path);
  // Reads the syntax definition beside the program (path rules); false
  // when it does not read (no parameter information, function list or compile).
  bool LoadSyntax(const std::string& languagePrefix);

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
  bool WriteText(const std::string& path);

  QTextDocument x_text;
  QFont x_font;
  bool x_insertMode = true;
  int x_slot = -1;
  std::string x_programPath, x_displayName, x_syntaxPath, x_codePath, x_parameterPath;
  CParamDefTabelle x_definitions;
  NcSyntaxDefinition x_syntax;
  std::vector<std::string> x_templateNames;
  std::string x_language;  // the user interface's language prefix
  CNCvw* x_view = nullptr;
};

}  // namespace nc::ui
