/*
 * Copies a control record member by member and clones the picture, because its unique_ptr rules
 * out a generated copy.
 */
#include "masks/core/MaskRecords.h"

namespace masks {

ControlEintrag::ControlEintrag(const ControlEintrag& other) { *this = other; }

ControlEintrag& ControlEintrag::operator=(const ControlEintrag& other) {
  if (this == &other) return *this;
  param = other.param;
  panel = other.panel;
  kind = other.kind;
  id = other.id;
  helpId = other.helpId;
  style = other.style;
  exStyle = other.exStyle;
  rect = other.rect;
  created = other.created;
  combo = other.combo;
  text = other.text;
  definition = other.definition;
  visibility = other.visibility;
  events = other.events;
  check = other.check;
  colour = other.colour;
  // A control without a picture copies to null, so the pointer is tested before it is
  // dereferenced.
  picture = other.picture ? std::make_unique<CImageBuf>(*other.picture) : nullptr;
  return *this;
}

}  // namespace masks
