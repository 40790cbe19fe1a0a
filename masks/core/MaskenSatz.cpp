#include "masks/core/MaskenSatz.h"

#include "shell/model/ProjKonfig.h"

namespace masks {

void FillMachineDataSet(MaskenSatz& set, const shell::model::CProjKonfig& konfig) {
  std::vector<std::string> names;
  for (int i = 0; i <= konfig.GetAchsanzahl(); ++i) {
    std::string name;
    konfig.GetAchsText(i, name);
    names.push_back(name);
  }
  FillMachineDataSet(set, std::move(names));
}

void FillMachineDataSet(MaskenSatz& set, std::vector<std::string> panelNames) {
  set = MaskenSatz{};
  set.connectCheck = [](const shell::model::CProjKonfig&) { return 1; };
  set.layoutFile = "md_wini.ini";
  set.listFile = "md_fenster.def";
  set.panelNames = std::move(panelNames);
  set.kind = 0;
  set.helpKey = "md";
  set.helpReport = 1;
  set.standardBinaryFiles = {"mdwind.bin"};
  set.standardDefinitionFile = "fwind_md.ini";
  set.standardPictureFile = "mdbmp.bin";
  set.layoutCountKey = "AnzF";
  set.layoutSectionPrefix = "Fenster";
  set.standardTextFile = "fmdtxt.txm";
}

}  // namespace masks
