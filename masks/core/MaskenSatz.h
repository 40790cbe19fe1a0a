#pragma once
// The file names of one mask family (machine data or R-parameters): made by
// the family's open function, held by the project configuration until the
// family's close function frees it.

#include <functional>
#include <string>
#include <vector>

namespace project::model {

class CProjKonfig;

struct MaskenSatz {
  // Called before values are read at connect; 0 means: ask first.
  std::function<int(const CProjKonfig&)> connectCheck;
  std::string layoutFile;               // window layout INI, also the remembered configuration
  std::string listFile;                 // configuration list
  std::vector<std::string> panelNames;  // definition file per panel
  int kind = 0;                         // window kind the project view reopens
  std::string helpKey;
  int helpReport = 0;
  // The standard family, used when the controller folder has no configuration list.
  std::vector<std::string> standardBinaryFiles;
  std::string standardDefinitionFile;
  std::string standardPictureFile;
  std::string layoutCountKey;
  std::string layoutSectionPrefix;
  std::string standardTextFile;
};

}  // namespace project::model

namespace masks {

using project::model::MaskenSatz;

// The machine-data family of the project's current controller; panel names
// are its machine-data axis entries 0 .. axis count.
void FillMachineDataSet(MaskenSatz& set, const project::model::CProjKonfig& konfig);
void FillMachineDataSet(MaskenSatz& set, std::vector<std::string> panelNames);
// The R-parameter family of the project's current controller: a definition
// file per axis entry, a window file per active one after the top window's.
void FillRParamSet(MaskenSatz& set, const project::model::CProjKonfig& konfig);

}  // namespace masks
