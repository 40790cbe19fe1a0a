/*
 * Finds a control by its id and works out where a mask frame opens and how large its content is; a
 * rectangle without a usable position or size counts as absent and leads to a fallback.
 */
#include "masks/core/MaskViewGeometry.h"

#include "project/model/FensterLayout.h"

namespace masks {

ControlEintrag* FindControl(std::vector<ControlEintrag>* controls, int id) {
  if (!controls) return nullptr;
  // The first match wins when an id occurs twice.
  for (ControlEintrag& c : *controls)
    if (c.id == id) return &c;
  return nullptr;
}

bool HasNoWindowRect(const MaskRect& r) {
  return r.left == kDefaultPosition || r.right <= r.left || r.bottom <= r.top;
}

MaskExtent MaskScrollSize(const MaskRect& r, MaskExtent client, int frameHeights) {
  if (HasNoWindowRect(r)) return client;
  return {r.right - r.left - 3 * kFrameWidth - 2 * kBorderWidth,
          r.bottom - r.top - frameHeights - kCaptionHeight};
}

bool MaskCreationRect(const project::model::CFensterLayout& layout, int number, const MaskRect& definition,
                      MaskRect& out) {
  const project::model::LayoutRect saved = layout.GetGroesse(number);
  // The saved rectangle needs a real position and a positive size; one of all zeros falls through
  // to the definition.
  if (saved.left != project::model::kUseDefault && saved.right > saved.left && saved.bottom > saved.top) {
    out = MaskRect{saved.left, saved.top, saved.right, saved.bottom};
    return true;
  }
  if (HasNoWindowRect(definition)) return false;
  out = definition;
  return true;
}

}  // namespace masks
