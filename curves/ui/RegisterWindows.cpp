/*
 * Creates one object for each of the two window kinds and enters it in the registry as a set of
 * callbacks, through which the program opens, closes and queries the windows. Both objects keep a
 * reference to the host, which must outlive the last callback.
 */
#include "curves/ui/RegisterWindows.h"

#include <memory>

#include "curves/ui/CurveWindowKind.h"
#include "curves/ui/RecordingWindowKind.h"
#include "project/model/WindowKindRegistry.h"

namespace curves::ui {

void registerWindows(project::model::WindowKindRegistry& kinds, project::model::WindowHost& host) {
  // One kind object for the program's life, as the application keeps its
  // document template until it ends.
  static std::unique_ptr<CurveWindowKind> kind;
  kind = std::make_unique<CurveWindowKind>(host);
  // The callbacks capture this plain pointer, and the static owner keeps it valid. A second call
  // would replace the object and leave earlier callbacks pointing at the old one, so register
  // once.
  CurveWindowKind* k = kind.get();
  project::model::WindowKind entry;
  entry.registerTemplate = [] { return 0; };
  entry.open = [k] { k->OpenCurveWindow(); };
  entry.close = [k] { k->CloseCurveWindows(); };
  entry.isOpen = [k] { return k->isOpen(); };
  entry.isActive = [k] { return k->isActive(); };
  kinds.add(project::model::kKindCurves, std::move(entry));
}

void registerRecordingWindow(project::model::WindowKindRegistry& kinds, project::model::WindowHost& host,
                             masks::diag::CParaListeDlg::DialogRunner listDialog) {
  static std::unique_ptr<RecordingWindowKind> kind;
  kind = std::make_unique<RecordingWindowKind>(host, std::move(listDialog));
  RecordingWindowKind* k = kind.get();
  project::model::WindowKind entry;
  entry.registerTemplate = [] { return 0; };
  entry.open = [k] { k->OpenXYWindow(); };
  entry.close = [k] { k->CloseXYWindows(); };
  entry.isOpen = [k] { return k->isOpen(); };
  entry.isActive = [k] { return k->isActive(); };
  kinds.add(project::model::kKindRecording, std::move(entry));
}

}  // namespace curves::ui
