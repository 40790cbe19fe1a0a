#pragma once
// The machine-data document: a parameter mask document with the machine-data
// family of the current controller, loaded at construction.

#include "masks/core/CMDDoc.h"

namespace masks {

class CMDatenDoc : public CMDDoc {
 public:
  explicit CMDatenDoc(DocSetup setup);
};

}  // namespace masks
