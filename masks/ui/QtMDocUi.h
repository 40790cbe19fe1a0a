#pragma once
// MDocUi with the mask windows' dialogs and frames in the program's MDI area.

#include <QObject>

#include <functional>

#include "masks/core/MDocUi.h"

class QMdiArea;

namespace project::model {
class WindowHost;
}

namespace masks::ui {

class QtMDocUi : public MDocUi {
 public:
  explicit QtMDocUi(std::function<QMdiArea*()> area) : area_(std::move(area)) {}
  std::unique_ptr<MaskProgress> CreateProgress() override;
  int RunConfigurationDialog(CMDDoc& doc, const std::vector<std::string>& descriptions,
                             int preselected) override;
  bool RunCodeDialog(CMDDoc& doc, const CodeRequest& request, bool& master) override;
  int RunCompareDialog(CMDDoc& doc, const std::string& caption) override;
  void ShowParamInfo(const ParamInfo& info) override;
  bool CreateFrame(CMDDoc& doc, int number) override;
  void ReopenKind(int kind) override;
  // Help and introductions of the frames' commands come from the host.
  void SetHost(project::model::WindowHost* host) { host_ = host; }

  // Where the kind learns that a frame closed and that a reopen is asked for.
  std::function<void()> onFrameClosed;
  std::function<void(int kind)> onReopen;

 private:
  std::function<QMdiArea*()> area_;
  project::model::WindowHost* host_ = nullptr;
  // The receiver of the posted calls above: they are dropped with the kind
  // when a frame outlives it (frames taken down with the main frame).
  QObject context_;
};

}  // namespace masks::ui
