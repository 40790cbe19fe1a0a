#pragma once
// "nc.ini" of a controller folder: the NC editor's colours, keywords and
// switches, the placement of every NC window, and the list of editors that
// were open when the NC windows last closed. Read and written through the
// private-profile layer; a missing file gives the defaults.

#include <functional>
#include <string>
#include <vector>

#include "nc/core/NcColour.h"
#include "nc/core/NcConstants.h"
#include "project/model/WindowPlacement.h"

namespace nc {

struct NcEditorSettings {
  NcColour defaultColour = kDefaultTextColour;
  NcColour commentColour = kDefaultCommentColour;
  NcColour keyColour = kDefaultKeyColour;
  NcColour errorColour = kDefaultErrorColour;
  std::vector<std::string> keywords{"IF", "JMP", "JSR"};
  bool labelHilite = true;
  bool autoHilite = true;
  bool autoParamInfo = true;
};

struct NcSettingsPaths {
  std::string folder;  // ends in '/'
  std::string file;    // folder + "nc.ini"
};

// An editor recorded in [Ncaktiv].
struct OpenEditorEntry {
  int window = 0;
  int slot = 0;
};

class NcSettingsFile {
 public:
  // The controller folder inside the project folder and its "nc.ini".
  static NcSettingsPaths BuildSettingsPath(const std::string& projectDir,
                                           const std::string& controllerFolder);

  explicit NcSettingsFile(std::string iniPath) : path_(std::move(iniPath)) {}

  const std::string& path() const { return path_; }
  NcEditorSettings& editor() { return editor_; }
  const NcEditorSettings& editor() const { return editor_; }

  // Reads the editor settings once; later calls do nothing.
  void LoadEditorSettings();
  // 0 or the first failed write's error code.
  int SaveEditorSettings() const;

  // 1 when all eleven numbers were read (a missing key gives the default
  // placement); 0 with the outputs untouched otherwise.
  int ReadWindowPlacement(int window, const std::string& windowPath,
                          project::model::WindowPlacement& placement, int& extra) const;
  int WriteWindowPlacement(int window, const std::string& windowPath,
                           const project::model::WindowPlacement& placement, int extra) const;

  // Adds "window,slot" as the next F entry of [Ncaktiv].
  int RecordOpenEditor(int window, int slot) const;
  // The recorded editors, in order, whose slot satisfies hasProgram, each
  // handed to open; then [Ncaktiv] is deleted. 0 when nothing was recorded, 1
  // otherwise. The recorded count is trusted only as far as the section
  // holds keys.
  int ReopenEditors(const std::function<bool(int slot)>& hasProgram,
                    const std::function<void(const OpenEditorEntry&)>& open) const;

 private:
  void loadColours();
  void loadKeywords();
  int recordedCount() const;

  std::string path_;
  NcEditorSettings editor_;
  bool loaded_ = false;
};

}  // namespace nc
