#pragma once
// The R-parameter windows as a window kind of the controller level: the top
// window generated anew from the controller's template at every opening, the
// generated axis windows, one document of the current controller at a time.
// Opening is refused while NC windows that cannot share the controller are
// open.

#include <functional>
#include <memory>

#include "masks/core/CRParamDoc.h"
#include "masks/core/ReceiverMaskLink.h"
#include "masks/ui/QtMDocUi.h"

namespace project::model {
class WindowHost;
class WindowKindRegistry;
}  // namespace project::model

namespace masks::ui {

class RParamWindows {
 public:
  RParamWindows(project::model::WindowHost& host, project::model::WindowKindRegistry& registry);
  ~RParamWindows();

  int RegisterRParamTemplate() { return 0; }
  void OpenRParamWindows();
  int CloseRParamWindows();
  bool IsOpen() const { return doc_ != nullptr; }
  bool IsActive() const;
  CMDDoc* Document() const { return doc_.get(); }

 private:
  bool NcWindowsOpen() const;
  bool NcWindowsInTheWay(const project::model::CProjKonfig& konfig, bool connected) const;
  bool BuildTopWindow(const project::model::CProjKonfig& konfig) const;
  void OnFrameClosed();
  void FreeMaskSet();

  project::model::WindowHost& host_;
  project::model::WindowKindRegistry& registry_;
  QtMDocUi ui_;
  std::unique_ptr<ReceiverMaskLink> link_;
  std::unique_ptr<CRParamDoc> doc_;
};

}  // namespace masks::ui
