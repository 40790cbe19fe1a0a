/*
 * Takes the leading number from a firmware version text, so "5_22" gives 5 and "neu" gives -1.
 */
#include "brixel/core/VersionText.h"

#include <cctype>

#include "platform/text/Text.h"

namespace brixel {

int VersionMajor(const std::string& version) {
  // A leading blank or sign also gives -1. The cast keeps isdigit defined for bytes above 0x7F.
  if (version.empty() || !std::isdigit(static_cast<unsigned char>(version[0]))) return -1;
  return static_cast<int>(platform::text::toLong(version));
}

}  // namespace brixel
