/*
 * Works from the document's view list, where a view leads to its frame. The loops that activate or
 * delete run over a copy, because such calls can change the list underneath them.
 */
#include "masks/ui/MaskDocFrames.h"

#include <QMdiArea>
#include <vector>

#include "masks/core/CMDDoc.h"
#include "masks/core/MDocConstants.h"
#include "masks/ui/CMDIMdFrameWnd.h"
#include "masks/ui/CMDvw.h"

namespace masks::ui {

bool IsDocumentActive(QMdiArea* area, const CMDDoc* doc) {
  // A null area or document, or an active window of another frame class, counts as not active.
  auto* frame = area && doc ? dynamic_cast<CMDIMdFrameWnd*>(area->activeSubWindow()) : nullptr;
  if (!frame) return false;
  for (const ::CMDvw* v : doc->Views())
    if (v == frame->View()) return true;
  return false;
}

void ActivateDocumentWindows(CMDDoc& doc) {
  ::CMDvw* top = nullptr;
  for (::CMDvw* v : std::vector<::CMDvw*>(doc.Views())) {
    if (v->GetWindowNumber() == kMainWindow)
      top = v;
    else
      v->ActivateFrame();
  }
  if (top)
    top->ActivateFrame();
  else
    doc.OpenWindow(kMainWindow);
}

void DeleteFrames(CMDDoc& doc) {
  for (::CMDvw* v : std::vector<::CMDvw*>(doc.Views()))
    if (auto* view = dynamic_cast<CMDvw*>(v)) delete &view->Frame();
}

}  // namespace masks::ui
