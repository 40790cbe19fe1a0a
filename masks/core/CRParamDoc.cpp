/*
 * Hands CMDDoc the R-parameter prefix and list title, then loads if possible.
 */
#include "masks/core/CRParamDoc.h"

#include "masks/core/MDocConstants.h"

namespace masks {

CRParamDoc::CRParamDoc(DocSetup setup) : CMDDoc(std::move(setup), MdText::kRpPrefix, MdText::kRpListTitle) {
  if (GetMaskSet()) Load();
}

}  // namespace masks
