#include "masks/core/MaskenSatz.h"

#include "shell/model/ProjKonfig.h"

namespace masks {

void FillMachineDataSet(MaskenSatz& set, const shell::model::CProjKonfig& konfig) {
  set = MaskenSatz{};
  set.connectCheck = [](const shell::model::CProjKonfig&) { return 1; };
  set.layoutFile = "md_wini.ini";
  set.listFile = "md_fenster.def";
  const int axes = konfig.GetAchsanzahl();
  for (int i = 0; i <= axes; ++i) {
    std::string name;
    konfig.GetAchsText(i, name);
    set.panelNames.push_back(name);
  }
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
