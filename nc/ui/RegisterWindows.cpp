#include "nc/ui/RegisterWindows.h"

#include <memory>

#include "nc/core/CNcKommWnd.h"
#include "nc/ui/NcEditorWindows.h"
#include "nc/ui/NcKommWindowHost.h"
#include "nc/ui/NcVerwWindows.h"
#include "project/model/Messages.h"
#include "project/model/WindowHost.h"
#include "project/model/WindowKindRegistry.h"

namespace nc::ui {

namespace {

void showCompilerMessage(int number, const std::string& text) {
  project::model::Message m;
  if (number != 0)
    m.text(number);
  else
    m.literal(text);
  m.icon = project::model::MessageIcon::Warning;
  project::model::showMessage(m);
}

}  // namespace

bool askCompilerYesNo(const std::string& text, const std::string& caption) {
  (void)caption;
  project::model::Message m;
  m.literal(text);
  m.buttons = project::model::MessageButtons::YesNo;
  m.defaultButton = project::model::kAnswerNo;  // Return keeps waiting for the compiler
  m.icon = project::model::MessageIcon::Question;
  return project::model::showMessage(m) == project::model::kAnswerYes;
}

// The NC kind's objects, in the order they depend on one another: the
// program management window lives beside the editors, and both reach the
// project's communication window through the host.
struct NcKind {
  NcKind(project::model::WindowHost& host, const project::model::WindowKindRegistry& kinds)
      : ncHost(host), editors(host, kinds), management(host, editors) {
    ncHost.SetEditors(&editors);
    editors.SetManagement(&management);
  }
  NcKommWindowHost ncHost;
  NcEditorWindows editors;
  NcVerwWindows management;
};

void registerWindows(project::model::WindowKindRegistry& kinds, project::model::WindowHost& host) {
  // Owned by the registry's functions and the host's factory, so the kind
  // goes with the application, before the toolkit ends; each project's
  // communication window is made anew.
  auto nc = std::make_shared<NcKind>(host, kinds);
  host.SetNcCommWindowFactory([nc]() -> std::unique_ptr<project::model::NcCommWindow> {
    auto window = std::make_unique<CNcKommWnd>(nc->ncHost);
    window->CreateCompiler(showCompilerMessage, askCompilerYesNo);
    return window;
  });
  project::model::WindowKind entry;
  entry.registerTemplate = [nc] {
    nc->management.RegisterNcVerwTemplate();
    return 0;
  };
  entry.open = [nc] { nc->editors.OpenNcWindows(); };
  entry.close = [nc] {
    if (nc->editors.CloseNcEditorWindows()) nc->management.CloseNcVerwWindows();
  };
  entry.isOpen = [nc] { return nc->editors.isOpen() || nc->management.isOpen(); };
  entry.isActive = [nc] { return nc->editors.isActive() || nc->management.isActive(); };
  kinds.add(project::model::kKindNc, std::move(entry));
}

}  // namespace nc::ui
