/*
 * Builds the generator input from the project's current controller: its folder, the caller's
 * client size and one entry per axis index.
 */
#include "masks/core/RParamProjectInput.h"

#include "project/model/ProjKonfig.h"

namespace masks {

RParamGeneratorInput RParamInputFromProject(const project::model::CProjKonfig& config, int clientWidth,
                                            int clientHeight) {
  RParamGeneratorInput input;
  input.folder = config.Environment().GetProjectDir() + config.GetOrdnername() + "/";
  input.clientWidth = clientWidth;
  input.clientHeight = clientHeight;
  // The upper bound is included: a count of 3 gives entries 0 to 3. Inactive axes are added too,
  // so an entry's position stays equal to its axis index.
  for (int i = 0; i <= config.GetAchsanzahl(); ++i) {
    std::string name;
    const int state = config.GetAchse(i, name);
    RParamAxisEntry entry;
    entry.active = state == 1;
    entry.fileName = name;
    input.axes.push_back(entry);
  }
  return input;
}

}  // namespace masks
