/*
 * Turns a typed name and a parent folder into a project folder on disk. Empty input is refused
 * first; then the derived paths go into the caller's struct, are checked and shown for
 * confirmation, and only after that is the folder created. A refusal after the derivation leaves
 * those fields filled, so they count only when the result is kCreated.
 */
#include "project/model/NewProjectForm.h"

#include "platform/fs/Fs.h"
#include "project/model/DateiHilfe.h"
#include "project/model/Messages.h"
#include "project/model/ModelConstants.h"

namespace project::model {

namespace {

namespace NF = NewProjectFormResult;

// The name becomes a folder: one plain name, no path.
bool IsValidProjectName(const std::string& name) { return platform::fs::isPlainName(name); }

int RefuseName(const NewProjectPaths& p) {
  showMessage(Message().text(txt::kBadProjectName, {pathText(p.name), pathText(p.projectFolder)}));
  return NF::kStayOpen;
}

// Avoids a doubled separator after a root: "C:/" and "ABC" give "C:/ABC", while "C:/work" and
// "ABC" give "C:/work/ABC".
std::string JoinFolder(const std::string& folder, const std::string& name) {
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) return folder + name;
  return folder + "/" + name;
}

}  // namespace

int AcceptNewProject(NewProjectPaths& p) {
  if (p.folder.empty()) {
    Message m;
    if (p.name.empty()) m.text(txt::kNoProjectName).literal("\n\n");
    m.text(txt::kNoProjectFolder);
    showMessage(m);
    return NF::kStayOpen;
  }
  if (p.name.empty()) {
    showMessage(Message().text(txt::kNoProjectName));
    return NF::kStayOpen;
  }
  // Set before the name is checked because RefuseName shows this folder.
  p.projectFolder = JoinFolder(p.folder, p.name);
  if (!IsValidProjectName(p.name)) return RefuseName(p);
  p.projectFileName = p.name + kProjectFileExtension;
  p.projectFilePath = p.projectFolder + "/" + p.projectFileName;
  // Counts UTF-8 bytes, not letters: 259 pass, 260 are refused.
  if (p.projectFilePath.size() >= kMaxProjectPathChars) {
    showMessage(Message().text(txt::kProjectPathTooLong, {pathText(p.projectFilePath)}));
    return NF::kStayOpen;
  }
  Message ask;
  // Typed here, the name and folder are UTF-8; the message is the texts' code page.
  ask.text(txt::kAskCreateProject, {pathText(p.name), pathText(p.projectFolder)});
  ask.buttons = MessageButtons::OkCancel;
  ask.icon = MessageIcon::Question;
  if (showMessage(ask) != kAnswerOk) return NF::kStayOpen;
  const int created = CDateiHilfe().CreateFolder(p.projectFolder);
  if (created == 0) return NF::kCreated;
  // The helper's -4 ends in the same bad-name box as the name check above.
  if (created == -4) return RefuseName(p);
  return NF::kStayOpen;  // the folder helper has said why
}

}  // namespace project::model
