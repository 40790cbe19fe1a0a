#include "nc/ui/RegisterWindows.h"

#include <memory>

#include "nc/core/CNcKommWnd.h"
#include "nc/ui/NcEditorWindows.h"
#include "nc/ui/NcKommWindowHost.h"
#include "nc/ui/NcVerwWindows.h"
#include "shell/model/Messages.h"
#include "shell/model/WindowHost.h"
#include "shell/model/WindowKindRegistry.h"

namespace nc::ui {

namespace {

void showCompilerMessage(int number, const std::string& text) {
  shell::model::Message m;
  if (number != 0)
    m.text(number);
  else
    m.literal(text);
  m.icon = shell::model::MessageIcon::Warning;
  shell::model::showMessage(m);
}

}  // namespace

bool askCompilerYesNo(const std::string& text, const std::string& caption) {
  (void)caption;
  shell::model::Message m;
  m.literal(text);
  m.buttons = shell::model::MessageButtons::YesNo;
  m.defaultButton = shell::model::kAnswerNo;  // Return keeps waiting for the compiler
  m.icon = shell::model::MessageIcon::Question;
  return shell::model::showMessage(m) == shell::model::kAnswerYes;
}

void registerWindows(shell::model::WindowKindRegistry& kinds, shell::model::WindowHost& host) {
  // One host for the program's life; each project's window is made anew.
  static std::unique_ptr<NcKommWindowHost> ncHost;
  ncHost = std::make_unique<NcKommWindowHost>(host);
  NcKommWindowHost* h = ncHost.get();
  host.SetNcCommWindowFactory([h]() -> std::unique_ptr<shell::model::NcCommWindow> {
    auto window = std::make_unique<CNcKommWnd>(*h);
    window->CreateCompiler(showCompilerMessage, askCompilerYesNo);
    return window;
  });
  static std::unique_ptr<NcEditorWindows> editors;
  editors = std::make_unique<NcEditorWindows>(host, kinds);
  NcEditorWindows* e = editors.get();
  h->SetEditors(e);
  // The program management window lives beside the editors in the NC kind.
  static std::unique_ptr<NcVerwWindows> management;
  management = std::make_unique<NcVerwWindows>(host, *e);
  NcVerwWindows* m = management.get();
  e->SetManagement(m);
  shell::model::WindowKind entry;
  entry.registerTemplate = [m] {
    m->RegisterNcVerwTemplate();
    return 0;
  };
  entry.open = [e] { e->OpenNcWindows(); };
  entry.close = [e, m] {
    if (e->CloseNcEditorWindows()) m->CloseNcVerwWindows();
  };
  entry.isOpen = [e, m] { return e->isOpen() || m->isOpen(); };
  entry.isActive = [e, m] { return e->isActive() || m->isActive(); };
  kinds.add(shell::model::kKindNc, std::move(entry));
}

}  // namespace nc::ui
