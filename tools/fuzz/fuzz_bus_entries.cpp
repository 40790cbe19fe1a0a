// The fieldbus window's entry lists: the table file "bustabelle.abs" opened
// and its entries described from the bus definition file (the input is the
// definition file, the separator line, the table file, the separator line
// and "bm.ini"); the lists written back into the table, as the mapping
// dialogs' OK does, and the window's placement read.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fieldbus/core/BusDefinition.h"
#include "fieldbus/core/CBMDoc.h"
#include "platform/profile/Profile.h"
#include "tools/fuzz/FuzzInput.h"
#include "tools/fuzz/FuzzMessageSink.h"
#include "tools/fuzz/FuzzTempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = [] {
    const auto dir = fuzz::scratch().path() / "bus";
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
  }();
  fuzz::installQuietSink();
  const std::vector<std::string> files = fuzz::splitFiles(data, size, 3);
  const char* names[] = {"d_KVX-Busmanager.def", "bustabelle.abs", "bm.ini"};
  for (std::size_t i = 0; i < files.size(); ++i)
    fuzz::writeBytes(folder + names[i], reinterpret_cast<const std::uint8_t*>(files[i].data()),
                     files[i].size());
  platform::profile::clearCache();

  fieldbus::CBMDoc doc(folder, "d_");
  project::model::WindowPlacement placement;
  int firstLine = 0;
  doc.ReadWindowPlacement(1, "Presse", placement, firstLine);
  if (!doc.Open()) return 0;
  for (fieldbus::Direction d : {fieldbus::kReceive, fieldbus::kTransmit}) {
    for (std::size_t b = 0; b < fieldbus::kBusBlocks; ++b) {
      fieldbus::BlockLists& lists = doc.Lists(d, b);
      fieldbus::ObjectListItems(lists.descs);
      fieldbus::BlockObjectList(lists.descs);
    }
    doc.TableFromLists(d, doc.Working());
    if (const char* section = fieldbus::DefinitionSection(doc.Working().busType, d)) {
      fieldbus::BusDefinition definition;
      fieldbus::LoadBusDefinition(section, doc.DefinitionPath(), definition);
      fieldbus::ReadChoiceList("PdoAnzahlTx", doc.DefinitionPath());
    }
  }
  doc.BuildProfibusIdentifiers();
  doc.IsTableModified();
  return 0;
}
