/*
 * Loads the document during construction, but only if a mask set exists.
 */
#include "masks/core/CMDatenDoc.h"

#include "masks/core/MDocConstants.h"

namespace masks {

CMDatenDoc::CMDatenDoc(DocSetup setup) : CMDDoc(std::move(setup), MdText::kMdPrefix, MdText::kMdListTitle) {
  if (GetMaskSet()) Load();
}

}  // namespace masks
