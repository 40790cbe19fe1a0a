#pragma once
// Writes the C++ source of a resource library: the tables of
// platform/res/ResourceData.h and the library's export table.

#include <string>
#include <string_view>

#include "platform/res/tool/ResourceScript.h"

namespace platform::res {

class CodeWriter {
 public:
  // `scriptName` only goes into the header comment.
  static std::string write(const ResourceScript& script, std::string_view scriptName);
};

}  // namespace platform::res
