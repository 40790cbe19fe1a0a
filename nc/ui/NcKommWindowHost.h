#pragma once
// The NC communication window in tarvos32: the project, the link and the
// project window through the application's window host, and the dialogs of
// the transfers and of the NC properties.

#include <memory>

#include "nc/core/NcKommHost.h"

namespace project::model {
class WindowHost;
}

namespace nc {
class ReceiverNcLink;
}

namespace nc::ui {

class CNcTransferProgressDlg;
class NcEditorWindows;

class NcKommWindowHost : public NcKommHost {
 public:
  explicit NcKommWindowHost(project::model::WindowHost& host);
  ~NcKommWindowHost() override;

  const project::model::CProjKonfig& Project() const override;
  project::model::CArchivEinstellungen* ArchiveSettings() override;
  int GetIdentItem(const std::string& key, std::string& value) const override;
  NcLink* Link() override;
  void RequestWindowsClose(int which) override;
  int ChooseTransfer(const std::string& list, bool fetchPossible) override;
  void ShowProgress(const std::string& text) override;
  void SetProgressText(const std::string& text) override;
  void CloseProgress() override;
  bool EditProperties(NcProperties& values) override;
  void ApplyEditorSwitches(bool autoParamInfo, bool highlightChanged, bool autoHighlight) override;
  bool EditorNeedsSave(int slot) override;
  void SaveAndCloseEditor(int slot) override;
  // The open NC editors the communication window asks about.
  void SetEditors(NcEditorWindows* editors) { x_editors = editors; }

  CNcTransferProgressDlg* Progress() const { return x_progress; }

 private:
  project::model::WindowHost& x_host;
  std::unique_ptr<ReceiverNcLink> x_link;
  CNcTransferProgressDlg* x_progress = nullptr;
  NcEditorWindows* x_editors = nullptr;
};

}  // namespace nc::ui
