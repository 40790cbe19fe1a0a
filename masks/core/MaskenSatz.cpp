/*
 * Fills the set of file names and keys of one mask family from fixed names and the axis entries of
 * the project configuration. Each fill starts from an empty set, so nothing of an earlier family
 * survives. The axis loops include the axis count itself, so a count of 3 gives four panels, 0 to
 * 3.
 */
#include "masks/core/MaskenSatz.h"

#include "project/model/ProjKonfig.h"

namespace masks {

void FillMachineDataSet(MaskenSatz& set, const project::model::CProjKonfig& konfig) {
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
  // Constantly 1, so this family never asks before values are read at connect.
  set.connectCheck = [](const project::model::CProjKonfig&) { return 1; };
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

namespace {
// The window file is named up to the program's first '.', its definitions up
// to the last, as the NC side writes them.
std::string baseName(const std::string& file) { return file.substr(0, file.find('.')); }
// For "A.B.MPF" baseName gives "A" and this gives "A.B"; without a dot both return the whole name.
std::string programStem(const std::string& file) { return file.substr(0, file.rfind('.')); }
}  // namespace

void FillRParamSet(MaskenSatz& set, const project::model::CProjKonfig& konfig) {
  set = MaskenSatz{};
  set.connectCheck = [](const project::model::CProjKonfig& k) { return k.IsNcOnline() ? 1 : 0; };
  set.layoutFile = "rp_wini.ini";
  set.listFile = "rp_fenster.def";
  set.standardBinaryFiles = {"f1_standard.bin"};
  for (int i = 0; i <= konfig.GetAchsanzahl(); ++i) {
    std::string name;
    const int state = konfig.GetAchse(i, name);
    // Added whatever the state is, so that the position in panelNames stays equal to the axis
    // entry; the window files need no such match.
    set.panelNames.push_back(programStem(name) + ".fhr");
    if (state == 1) set.standardBinaryFiles.push_back(baseName(name) + "_standard.bin");
  }
  set.kind = 2;
  set.helpKey = "rp";
  set.helpReport = 0;
  set.standardDefinitionFile = "rp_standard.ini";
  set.standardPictureFile = "rp_standard_bmp.bin";
  set.layoutCountKey = "AnzF";
  set.layoutSectionPrefix = "Fenster";
  set.standardTextFile = "rp_standard_itx.txm";
}

}  // namespace masks
