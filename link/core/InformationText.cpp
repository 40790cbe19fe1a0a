/*
 * Splits the identification at each "@" and looks up a label for every piece that is not empty, by
 * its first character. Text before the first "@" is handled like an item too.
 */
#include "link/core/InformationText.h"

#include <algorithm>

#include "platform/profile/Profile.h"
#include "link/core/LinkConstants.h"

namespace ctrllink {

namespace {
constexpr const char* kSection = "Information";
constexpr std::size_t kLabelBytes = 257;
}  // namespace

std::string InformationText(std::string_view identification, const std::string& textFile) {
  std::string text;
  std::size_t pos = 0;
  // At pos == size the piece is empty and pos moves past the end, which ends the loop; an empty
  // identification gives an empty text.
  while (pos <= identification.size()) {
    const std::size_t end = std::min(identification.find('@', pos), identification.size());
    const std::string_view piece = identification.substr(pos, end - pos);
    pos = end + 1;
    if (piece.empty()) continue;
    const std::string shown = std::string("@") + piece[0];
    // INI keys ignore case: the lower-case letters carry a full stop.
    const std::string key = piece[0] >= 'a' && piece[0] <= 'z' ? shown + "." : shown;
    std::string label = platform::profile::getString(textFile, kSection, key, kMissingSetting, kLabelBytes);
    if (label == kMissingSetting) label = shown;
    text += label + "\t" + std::string(piece.substr(1)) + "\r\n";
  }
  return text;
}

}  // namespace ctrllink
