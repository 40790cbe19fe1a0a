#pragma once
// The R-parameter document: a parameter mask document with the R-parameter
// family of the current controller, loaded at construction when the project
// holds the family's mask set.

#include "masks/core/CMDDoc.h"

namespace masks {

class CRParamDoc : public CMDDoc {
 public:
  explicit CRParamDoc(DocSetup setup);
};

}  // namespace masks
