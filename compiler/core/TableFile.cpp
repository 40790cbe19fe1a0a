/*
 * Works out the path of the syntax table from the options, the application path, the first module
 * and the definition name. The folder is settled first, because the syntax-only choice looks for a
 * file in it. That step also rejects an empty module list when the table lies beside the module.
 */
#include "compiler/core/TableFile.h"

#include "compiler/core/COptionSet.h"
#include "compiler/core/Exceptions.h"
#include "compiler/core/Messages.h"
#include "compiler/core/PathHelpers.h"
#include "compiler/core/MessageNumbers.h"

namespace compiler {
namespace {

constexpr int kModuleMissing = 152;
constexpr char kDefaultTable[] = "DEF.PRO";
constexpr char kSyntaxOnlyTable[] = "SYNDEF.PRO";
constexpr char kTableExtension[] = ".pro";

std::string baseFolder(const COptionSet& options, std::string_view appPath,
                       const std::vector<std::string>& modules, const Messages& messages) {
  // Everything after the last slash is dropped, so "/nc/app/x" gives "/NC/APP/"; a folder must be
  // passed with its trailing slash.
  if (!options.tableBesideModule) return path::folderPart(upperCase(appPath));
  // Must come before modules.front(), which needs a non-empty list.
  if (modules.empty()) throwPlain(messages, msg::kNoModule);
  if (!path::fileExists(path::resolveForAccess(modules.front()))) throwPlain(messages, kModuleMissing);
  return path::folderPart(upperCase(modules.front()));
}

}  // namespace

std::string tableFilePath(const COptionSet& options, std::string_view appPath,
                          const std::vector<std::string>& modules, std::string_view definitionName,
                          const Messages& messages) {
  // The naming below relies on this call having thrown for tableBesideModule without modules,
  // since it then uses modules.front() unchecked.
  const std::string folder = baseFolder(options, appPath, modules, messages);
  // An empty first name counts as no module, so the default table is used instead of a bare
  // ".pro".
  const bool noModule = modules.empty() || modules.front().empty();
  std::string name;
  if (!options.fullTable)
    name = path::fileExists(path::resolveForAccess(folder + kSyntaxOnlyTable)) ? kSyntaxOnlyTable
                                                                               : kDefaultTable;
  else if (options.defaultTable)
    name = kDefaultTable;
  else if (options.tableBesideModule || (definitionName.empty() && !noModule))
    name = path::replaceExtension(path::fileNamePart(modules.front()), kTableExtension);
  else if (definitionName.empty())
    name = kDefaultTable;
  else
    name = path::replaceExtension(path::fileNamePart(definitionName), kTableExtension);
  return folder + name;
}

}  // namespace compiler
