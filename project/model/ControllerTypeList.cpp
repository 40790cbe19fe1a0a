/*
 * Lists the controller types a user can choose from and reads the description text of one type.
 * The list comes from the catalogue, except during a conversion, where the kind fixes a single
 * name.
 */
#include "project/model/ControllerTypeList.h"

#include "platform/fs/Fs.h"
#include "project/model/Messages.h"
#include "project/model/ModelConstants.h"
#include "project/model/PathText.h"
#include "project/model/SteuerungsDefinition.h"

namespace project::model {

std::vector<ControllerTypeEntry> ControllerTypeChoices(CSteuerungsDefinition& catalogue, int conversionKind) {
  if (conversionKind == 1 || conversionKind == 2) {
    const std::string name = conversionKind == 1 ? "KVX40" : "KVX40-2";
    return {{name, catalogue.FindTyp(name)}};
  }
  std::vector<ControllerTypeEntry> out;
  for (int n = 0; n < catalogue.GetTypAnzahl(); ++n) {
    int versions = 0;
    std::string name;
    // A failed query ends the loop, but the types collected before it are still returned.
    if (catalogue.GetFirmwareAnzahl(n, versions) != 0 || catalogue.GetTypName(n, name) != 0) {
      showMessage(Message().text(txt::kCatalogueQueryFailed));
      break;
    }
    // The index is the position in the catalogue, not in this list; the two differ once a type
    // without versions has been left out.
    if (versions > 0) out.push_back({name, n});
  }
  return out;
}

int ReadTypeDescription(const std::string& programDir, const std::string& prefix, const std::string& typeName,
                        std::string& description) {
  // The type name comes from the catalogue, which takes it from a folder name.
  if (!platform::fs::isPlainName(typeName) || !platform::fs::isPlainName(prefix + "Beschreibung.txt"))
    return -1;
  // Reading into a local string first leaves the caller's text alone if the read fails.
  std::string bytes;
  if (platform::fs::readFile(resolvedPath(programDir + typeName + "/" + prefix + "Beschreibung.txt"),
                             bytes) != 0)
    return -1;
  description = bytes;
  return 0;
}

}  // namespace project::model
