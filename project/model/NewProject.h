#pragma once
// Creating a new project: name and folder from the new-project dialog, the
// first controller from the presets (or the controller dialogs), the program
// folder's "ini" files, then the project opens. A project folder left half
// made is removed again.

#include <string>

#include "project/model/ControllerSetup.h"
#include "project/model/NewProjectForm.h"

namespace project::model {

class CProjKonfig;
class CSteuerungsDefinition;
class ProjectEnvironment;

// What the program does for the new project; the window layer implements it,
// tests script it.
class NewProjectHost {
 public:
  virtual ~NewProjectHost() = default;
  // Closes an open project after asking; true when none is open afterwards.
  virtual bool CloseOpenProject() = 0;
  // The new-project dialog; true on OK with the paths filled in (the folder
  // then exists).
  virtual bool RunNewProjectDialog(NewProjectPaths& paths) = 0;
  // As the application's SetProjectFile: 0 or its failure code.
  virtual int SetProjectFile(const std::string& path) = 0;
  virtual void OpenProject() = 0;
  // The controller dialogs over the new project's configuration (null: the
  // presets must say everything).
  virtual ControllerDialogs* DialogsFor(CProjKonfig& konfig) = 0;
};

// Results of NewProject. Failures of setting the project file and of setting
// up the first controller pass on their own codes.
namespace NewProjectResult {
inline constexpr int kOk = 0;           // opened, or nothing was started (the message was shown)
inline constexpr int kCancelled = 1;    // the dialog was cancelled, or the folder exists with content
inline constexpr int kNoFolder = -1;    // the project folder could not be created
inline constexpr int kNoIniFiles = -4;  // no file of the program's "ini" folder could be copied
}  // namespace NewProjectResult

struct NewProjectServices {
  NewProjectHost& host;
  ProjectEnvironment& env;  // the project file it reports is the new one after SetProjectFile
  CSteuerungsDefinition& catalogue;
  RParamWindowBuilder* rparam = nullptr;
};

int NewProject(NewProjectServices& services, const NeuProjektVorgabe& presets);

}  // namespace project::model
