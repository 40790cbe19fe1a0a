/*
 * Fetches a message text from a language library, using the message number unchanged as the
 * string's number there.
 */
#include "compiler/core/LibraryMessageSource.h"

#include <cstdint>

#include "platform/res/ResourceLibrary.h"

namespace compiler {

std::optional<std::string> LibraryMessageSource::lookup(int number) const {
  const auto text = lib_.string(static_cast<std::uint32_t>(number));
  if (!text) return std::nullopt;
  return std::string(*text);
}

}  // namespace compiler
