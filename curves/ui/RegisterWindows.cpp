#include "curves/ui/RegisterWindows.h"

#include <memory>

#include "curves/ui/CurveWindowKind.h"
#include "curves/ui/RecordingWindowKind.h"
#include "project/model/WindowKindRegistry.h"

namespace curves::ui {

void registerWindows(shell::model::WindowKindRegistry& kinds, shell::model::WindowHost& host) {
  // One kind object for the program's life, as the application keeps its
  // document template until it ends.
  static std::unique_ptr<CurveWindowKind> kind;
  kind = std::make_unique<CurveWindowKind>(host);
  CurveWindowKind* k = kind.get();
  shell::model::WindowKind entry;
  entry.registerTemplate = [] { return 0; };
  entry.open = [k] { k->OpenCurveWindow(); };
  entry.close = [k] { k->CloseCurveWindows(); };
  entry.isOpen = [k] { return k->isOpen(); };
  entry.isActive = [k] { return k->isActive(); };
  kinds.add(shell::model::kKindCurves, std::move(entry));
}

void registerRecordingWindow(shell::model::WindowKindRegistry& kinds, shell::model::WindowHost& host,
                             masks::diag::CParaListeDlg::DialogRunner listDialog) {
  static std::unique_ptr<RecordingWindowKind> kind;
  kind = std::make_unique<RecordingWindowKind>(host, std::move(listDialog));
  RecordingWindowKind* k = kind.get();
  shell::model::WindowKind entry;
  entry.registerTemplate = [] { return 0; };
  entry.open = [k] { k->OpenXYWindow(); };
  entry.close = [k] { k->CloseXYWindows(); };
  entry.isOpen = [k] { return k->isOpen(); };
  entry.isActive = [k] { return k->isActive(); };
  kinds.add(shell::model::kKindRecording, std::move(entry));
}

}  // namespace curves::ui
