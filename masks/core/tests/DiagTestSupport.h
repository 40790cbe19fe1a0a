/*
 * Each DiagFolder copies the sample catalogue into a temporary folder of its own, so a test can
 * alter it and write list files there without touching the source tree. The context points both
 * the catalogue path and the controller folder at that copy, so the DiagFolder must live as long
 * as anything that uses those paths.
 */
#pragma once
// A controller folder with the sample diagnosis catalogue for the
// diagnostics tests, and small builders of list entries.

#include <string>

#include "masks/core/CParaListeDlg.h"
#include "masks/core/DiagRecords.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace masks::testing {

struct DiagFolder {
  suite::testing::TempFolder folder{"diag-test"};
  masks::diag::DiagContext context() const {
    masks::diag::DiagContext c;
    c.definitionPath = folder / "d_diagnose.def";
    c.controllerFolder = folder.path();
    c.languagePrefix = "d_";
    c.controller = 0;
    c.controllerName = "Presse links";
    return c;
  }
  DiagFolder() {
    suite::testing::writeBytes(folder / "d_diagnose.def",
                               suite::testing::readBytes(std::string(SUITE_SOURCE_DIR) +
                                                         "/masks/core/tests/data/diag/d_diagnose.def"));
  }
};

inline AufzeichnungsKanalDef Ref(std::uint32_t identifier, std::uint32_t number, std::int8_t axis = -1) {
  AufzeichnungsKanalDef r;
  r.identifier = identifier;
  r.number = number;
  r.axis = axis;
  return r;
}

}  // namespace masks::testing
