#pragma once
// The archive settings of the current controller as the initialisation sends
// them: the keys tarvos32 keeps, read anew whenever the selection changes.
// Read only; tarvini never writes them.

#include "project/model/ArchivEinstellungen.h"

namespace tarvini {

class CInitProjekt;

class CInitArchiv {
 public:
  // From the current controller's "version.txt" and "pj.ini".
  explicit CInitArchiv(const CInitProjekt& projekt);

  const project::model::CArchivEinstellungen& Settings() const { return x_settings; }

 private:
  project::model::CArchivEinstellungen x_settings;
};

}  // namespace tarvini
