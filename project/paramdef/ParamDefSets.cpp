/*
 * Loads definition tables in step with their names, and checks that the numbers used by a mask are
 * defined in them. Loading comes first, because the check searches the filled tables. Both stop at
 * the first definition error and report through the host, whereas a bad text file is reported
 * without failing the load.
 */
#include "project/paramdef/ParamDefSets.h"

#include <optional>

#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "records/ParamDefConstants.h"

using namespace paramdef;
using namespace project::paramdef;
using platform::text::fillPlaceholders;

int LoadParamDefTables(const std::vector<std::string>& names, const std::string& folder,
                       const std::string& languagePrefix, std::span<CParamDefTabelle> tables,
                       std::span<const ParamNumberSet> filters, ParamDefHost& host) {
  int result = 0;
  std::string failedName;
  std::string textFailurePath;
  for (std::size_t i = 0; i < names.size() && i < tables.size(); ++i) {
    // Set before Load so that it applies to this file; tables beyond the end of filters get null.
    tables[i].SetFilter(i < filters.size() ? &filters[i] : nullptr);
    // A name from a mask set must stay inside the controller folder.
    const std::optional<std::string> path = platform::fs::confine(folder, platform::fs::fromStored(names[i]));
    if (!path || tables[i].Load(*path) != kLoadOk) {
      result = kSetLoadFailed;
      failedName = names[i];
      break;
    }
    // Only the last affected path is kept, so several bad text files still give one message.
    if (tables[i].LoadTextFile(*path, languagePrefix) == kTextNoNumber) textFailurePath = *path;
  }
  // Reported after the loop, so the definition failure comes first even when a text failure
  // happened earlier.
  if (result != 0)
    host.ShowMessage(fillPlaceholders(host.LoadText(kMsgDefinitionNotLoaded), {failedName}), false);
  if (!textFailurePath.empty()) {
    host.ShowMessage(fillPlaceholders(host.LoadText(kMsgTextEntryWithoutNumber), {textFailurePath}), false);
  }
  return result;
}

int CheckParameterLists(std::span<const ParamNumberSet> panelNumbers,
                        std::span<const CParamDefTabelle> tables, int panelCount,
                        const std::string& messagePrefix, ParamDefHost& host) {
  for (int panel = 0; panel < panelCount; ++panel) {
    const auto p = static_cast<std::size_t>(panel);
    // Panels without both a number set and a table are not checked and do not count as errors.
    if (p >= panelNumbers.size() || p >= tables.size()) break;
    for (const std::uint16_t number : panelNumbers[p]) {
      if (tables[p].Find(number) != nullptr) continue;
      const std::string panelText =
          panel == 0 ? host.LoadText(kMsgPanelZero)
                     : platform::text::format("%s Nr. %d", host.LoadText(kMsgPanelN).c_str(), panel);
      const long long numberArg = number;
      host.ShowMessage(messagePrefix + panelText + "\n" +
                           fillPlaceholders(host.LoadText(kMsgParameterUndefined), {numberArg}),
                       true);
      return 1;
    }
  }
  return 0;
}
