#pragma once
// What the new-project dialog checks when OK is pressed: a project name and a
// parent folder, the project folder and file derived from them, the user's
// confirmation and the creation of the folder. Messages go through the
// message sink; the dialog stays open unless the folder now exists.

#include <cstddef>
#include <string>

namespace project::model {

struct NewProjectPaths {
  std::string name;             // as typed; upper-cased by the dialog
  std::string folder;           // parent folder of the project folder
  std::string projectFolder;    // folder + '/' + name
  std::string projectFileName;  // name + "._pr"
  std::string projectFilePath;  // project folder + '/' + project file name
};

// A project file path may not reach this length.
inline constexpr std::size_t kMaxProjectPathChars = 260;
inline constexpr const char* kProjectFileExtension = "._pr";

// Results of AcceptNewProject.
namespace NewProjectFormResult {
inline constexpr int kCreated = 0;   // the project folder exists: the dialog ends with OK
inline constexpr int kStayOpen = 1;  // a message was shown (or the user cancelled): the dialog stays
}  // namespace NewProjectFormResult

// The OK steps in order; the name must already be upper-cased.
int AcceptNewProject(NewProjectPaths& paths);

}  // namespace project::model
