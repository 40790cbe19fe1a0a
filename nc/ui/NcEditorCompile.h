#pragma once
// Compiling from one NC editor: save and compile, the program check before
// a compile with "/defpro", the compiler's messages, the result lines, the
// definitions the compile found, the archive step and the error-line map
// that keeps the result's line numbers valid while the user edits.

#include <QPointer>

#include <cstdint>
#include <string>
#include <vector>

#include "nc/core/NcErrorLineMap.h"
#include "platform/msg/MsgTypes.h"

namespace project::model {
class WindowHost;
}

namespace nc {
class CNcKommWnd;
struct NcProgramEntry;
}  // namespace nc

namespace nc::ui {

class CNCDoc;
class CNCvw;
class NcEditorWindows;
struct NcEdit;

class NcEditorCompile {
 public:
  NcEditorCompile(CNCvw& view, CNCDoc& doc, NcEditorWindows* windows, project::model::WindowHost* host);

  // Save and compile may run: not online, a syntax definition, the compiler
  // ready and idle.
  bool CanCompile() const;
  void SaveAndCompile();
  // 0 compile started, -1 save failed, else DefProResult bits.
  int CompileWithDefPro(std::uint32_t message);
  // The fixed call sequence; false (after 6102 or 6109) when nothing started.
  bool StartCompile(const std::string& extra);

  // The compiler's messages and the view's own; true when it was one of them.
  bool OnMessage(std::uint32_t message, platform::msg::WParam wParam, platform::msg::LParam lParam);
  void OnResult(long result);
  void OnCompileDone(long errors);
  void OnEdit(const NcEdit& edit);

  int compileCounter() const { return x_compileCounter; }
  int shownCounter() const { return x_shownCounter; }
  void SetShownCounter(int n) { x_shownCounter = n; }
  int errorCount() const { return x_errors; }
  // From the start of a compile to the end of what follows its result.
  bool running() const { return x_running; }
  NcErrorLineMap& lineMap() { return x_map; }

 private:
  CNcKommWnd* Comm() const;
  void RunArchiveStep();
  // Saves the program as one set with removals and clears its sizes in the
  // archive settings; false (the user was told) when nothing was saved.
  bool SaveClearingSizes(const NcProgramEntry* program, const std::vector<std::string>& removals);
  // The names of the files that the save removes and the compile and the
  // archive step make again, as the folder spells them; given back after.
  void KeepNames(const std::vector<std::string>& paths);
  void RestoreKeptNames();
  void TakeOverAfterCompile();
  void RebuildWindows();
  bool Save();
  void Trace(const std::string& text) const;

  CNCvw& x_view;
  CNCDoc& x_doc;
  // Null once the editors' owner is gone (it may go first at the end).
  QPointer<NcEditorWindows> x_windows;
  project::model::WindowHost* x_host;
  NcErrorLineMap x_map;
  int x_compileCounter = 0;
  int x_shownCounter = -1;
  int x_errors = 0;
  std::uint32_t x_postAfterCompile = 0;
  std::vector<std::string> x_keptNames;
  bool x_running = false;
};

}  // namespace nc::ui
