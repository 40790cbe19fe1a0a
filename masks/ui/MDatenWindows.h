#pragma once
// The machine-data windows as a window kind of the controller level: one
// document of the current controller at a time, its mask set held by the
// project configuration while it is open.

#include <memory>

#include "masks/core/CMDatenDoc.h"
#include "masks/core/ReceiverMaskLink.h"
#include "masks/ui/QtMDocUi.h"

namespace project::model {
class WindowHost;
class WindowKindRegistry;
}  // namespace project::model

namespace masks::ui {

class MDatenWindows {
 public:
  MDatenWindows(project::model::WindowHost& host, project::model::WindowKindRegistry& registry);
  ~MDatenWindows();

  int RegisterMDatenTemplate() { return 0; }
  void OpenMDatenWindows();
  void CloseMDatenWindows();
  bool IsOpen() const { return doc_ != nullptr; }
  bool IsActive() const;
  CMDDoc* Document() const { return doc_.get(); }

 private:
  bool ActivateOpenDocument();
  void OnFrameClosed();
  void FreeMaskSet();

  project::model::WindowHost& host_;
  project::model::WindowKindRegistry& registry_;
  QtMDocUi ui_;
  std::unique_ptr<ReceiverMaskLink> link_;
  std::unique_ptr<CMDatenDoc> doc_;
};

}  // namespace masks::ui
