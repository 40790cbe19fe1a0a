/*
 * Builds the message for a file error from the exception: the kind of file, its name, the cause
 * and the system error number. The kind comes from a table lookup by extension, whose result is a
 * message number that the language texts turn into words.
 */
#include "compiler/core/ResultText.h"

#include "compiler/core/Exceptions.h"
#include "compiler/core/Messages.h"
#include "compiler/core/PathHelpers.h"

#include <array>
#include <utility>

namespace compiler {
namespace {

constexpr int kOtherFile = 225;
// Names must be upper case with their point, as the lookup compares them with an upper-cased
// extension.
constexpr std::array<std::pair<std::string_view, int>, 11> kFileKinds{{{".NCP", 226},
                                                                       {".PRO", 227},
                                                                       {".LST", 217},
                                                                       {".ERR", 218},
                                                                       {".COD", 219},
                                                                       {".DEF", 250},
                                                                       {".SIK", 220},
                                                                       {".BUF", 221},
                                                                       {".REF", 222},
                                                                       {".BUG", 223},
                                                                       {".MIX", 224}}};

}  // namespace

int fileKindText(std::string_view path) {
  const std::string ext = upperCase(path::extensionPart(path));
  for (const auto& [name, text] : kFileKinds)
    if (ext == name) return text;
  return kOtherFile;
}

std::string fileErrorText(const CAtlFileException& e, const Messages& messages) {
  // "DIR/PART.NCP" becomes "Part.ncp". The shown name comes from nameText, but the kind below from
  // fileName.
  std::string name = lowerCase(path::fileNamePart(e.nameText(messages)));
  // An empty name has no first character to change, hence the test.
  if (!name.empty()) name[0] = upperCase(name.substr(0, 1))[0];
  return messages.text(fileKindText(e.fileName())) + ": " + name + "\n" + e.causeText(messages) +
         " (SysErr " + std::to_string(e.osError()) + ")";
}

}  // namespace compiler
