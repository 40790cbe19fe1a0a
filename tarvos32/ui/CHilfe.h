#pragma once
// Finding help files and pictures through the help tables: per help key in
// the controller folder, the controller type's "Hilfe.ini" and the general
// help folder's "main.ini"; each help file exists per language, the English
// one standing in. No widgets.

#include <string>

namespace tarvos32::ui {

// Where the tables are looked for: the running program and the current
// controller of the open project (both controller texts empty without one).
struct HelpEnvironment {
  std::string programDir;  // ends in '/'
  std::string projectDir;  // ends in '/'
  std::string sprache = "d_";
  std::string controllerType;
  std::string controllerFolder;
};

class CHilfe {
 public:
  explicit CHilfe(HelpEnvironment env) : m_env(std::move(env)) {}

  // 1 and the path of help file n of the key; 0 (messages when showErrors is 1).
  int FindHelpFile(const std::string& key, int n, std::string& out, int showErrors) const;
  int FindGeneralHelpFile(int n, std::string& out) const;
  int FindPictureFile(int n, std::string& out) const;

  // Root resolution of a Pfad<n> value: 0 and the root with '/', 1 syntax
  // error, 2 controller type folder missing.
  int ResolveRoot(const std::string& value, std::string& root) const;

 private:
  std::string generalFolder() const;
  std::string typeFolder() const;
  std::string controllerFolder() const;
  // The controller folder lies inside the project folder by its real path.
  bool controllerFolderInside() const;
  int pickLanguageFile(const std::string& root, const std::string& name, std::string& out,
                       int showErrors) const;

  HelpEnvironment m_env;
};

}  // namespace tarvos32::ui
