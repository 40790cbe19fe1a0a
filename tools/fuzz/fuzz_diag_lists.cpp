// The diagnostics lists of a controller: the diagnosis catalogue
// "d_diagnose.def", the user texts "dg.txt" and the list file "dg.ini"
// (the input is the three files with the separator line between them). Each
// list is read and resolved against the catalogue and the texts, as the
// list windows do; the catalogue sections, the recording list and the
// trigger and arrangement keys are read as well.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "masks/core/CParaListeDlg.h"
#include "masks/core/ParamListFile.h"
#include "platform/profile/Profile.h"
#include "tools/fuzz/FuzzInput.h"
#include "tools/fuzz/FuzzMessageSink.h"
#include "tools/fuzz/FuzzTempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace masks::diag;
  static const std::string folder = [] {
    const auto dir = fuzz::scratch().path() / "diag";
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
  }();
  fuzz::installQuietSink();
  const std::vector<std::string> files = fuzz::splitFiles(data, size, 3);
  const char* names[] = {"d_diagnose.def", "dg.txt", "dg.ini"};
  for (std::size_t i = 0; i < files.size(); ++i)
    fuzz::writeBytes(folder + names[i], reinterpret_cast<const std::uint8_t*>(files[i].data()),
                     files[i].size());
  platform::profile::clearCache();

  DiagContext context;
  context.definitionPath = folder + "d_diagnose.def";
  context.controllerFolder = folder;
  context.controllerName = "Presse";
  CParaListeDlg dialog(context);
  for (const char* section : {"PARA", "DGPR", "DGEA", "DGXY", "DGTR"}) dialog.LoadCatalogue(section);
  dialog.ReadTexts();
  for (int k = 1; k <= 3; ++k) {
    ParamListe list;
    if (ReadParamList(list, folder, "dg.ini", k, 0) != 0) continue;
    for (const AufzeichnungsKanalDef& ref : list.refs) dialog.GetParamAttribute(ref);
    ParamListe named = list;
    dialog.ApplyCatalogueNames(named, "PARA");
    dialog.ApplyUserTexts(named);
    if (k == 2) {
      ParamListe flags = list;
      SortEAList(flags);
      BuildEAWords(flags);
    }
    dialog.ResolveList(list, folder, "dg.ini", k);
  }
  ParamListe recording;
  dialog.ReadDawList(recording);
  TriggerSettings trigger;
  ReadTriggerSettings(trigger, folder, "dg.ini");
  std::uint8_t paramFlags = 0, flagFlags = 0;
  ReadAutoArrange(folder + "dg.ini", paramFlags, flagFlags);
  return 0;
}
