#include "curves/ui/RecordingWindowKind.h"

#include <QMdiArea>

#include <filesystem>

#include "curves/core/CXYDoc.h"
#include "curves/core/RecordingConstants.h"
#include "curves/core/ReceiverRecordingLink.h"
#include "curves/ui/CXYvw.h"
#include "platform/fs/Fs.h"
#include "project/model/ProjKonfig.h"
#include "project/model/ProjectEnvironment.h"
#include "project/model/WindowHost.h"

namespace curves::ui {

namespace {

// The current controller's folders; the diagnosis definition file only when
// its name is a plain name inside the controller folder. The folder is made
// absolute, as the viewer opens the recording by its path.
masks::diag::DiagContext contextOf(project::model::CProjKonfig& project) {
  masks::diag::DiagContext c;
  const auto* rec = project.GetCurrentRecord();
  std::error_code ec;
  const std::string folder = project.Environment().GetProjectDir() + project.GetOrdnername();
  c.controllerFolder = std::filesystem::absolute(folder, ec).lexically_normal().string();
  if (ec) c.controllerFolder = folder;
  c.languagePrefix = project.Environment().GetSprache();
  c.controller = static_cast<std::uint8_t>(project.GetCurrentIndex());
  c.controllerName = project.GetName();
  if (rec && platform::fs::isPlainName(rec->defDiagnose)) c.definitionPath = project.GetDiagnosePfad();
  return c;
}

}  // namespace

RecordingWindowKind::RecordingWindowKind(project::model::WindowHost& host,
                                         masks::diag::CParaListeDlg::DialogRunner listDialog)
    : x_host(host), x_listDialog(std::move(listDialog)) {}

void RecordingWindowKind::OpenXYWindow() {
  QMdiArea* area = x_host.WindowArea();
  project::model::CProjKonfig* project = x_host.ProjectConfig();
  if (x_window.activate(area) || !project || !area) return;
  std::unique_ptr<RecordingLink> link;
  if (ctrllink::CReceiverProtoWnd* receiver = x_host.Receiver())
    link = std::make_unique<ReceiverRecordingLink>(*receiver);
  auto* frame = new CMDIXyHelpWnd(std::make_unique<CXYDoc>(contextOf(*project)), std::move(link), &x_host,
                                  x_host.RecordingViewer(), x_listDialog);
  x_window.adopt(*area, frame);
  frame->restorePlacement();
  frame->show();
  x_host.ShowIntroduction(kXyHelpKey, false);
}

void RecordingWindowKind::CloseXYWindows() {
  // The document is never modified, so nothing is asked.
  x_window.close();
}

bool RecordingWindowKind::isActive() const { return x_window.isActive(x_host.WindowArea()); }

}  // namespace curves::ui
