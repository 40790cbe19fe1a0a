#pragma once
// Reading the numbers of definition file values the way the definition
// readers always have (sscanf formats "%d %d %d %d", "%d,%d,%d", "%u").

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/profile/ProfileDocument.h"

#include "masks/core/MaskRecords.h"

namespace masks {

// Exactly n integers separated by blanks at the start of text.
bool ReadIntegers(std::string_view text, long* out, int n);
bool ReadRect(std::string_view text, MaskRect& rect);
// "%d,%d,%d" as red, green, blue.
bool ReadColour(std::string_view text, std::uint32_t& colour);
bool ReadUnsigned(std::string_view text, std::uint32_t& value);
// A value of a definition file as the private-profile reader gives it (missing
// key: "Leer"), at most chars characters. While a DefinitionFileCache lives,
// each file is parsed once instead of at every key: a compile reads thousands.
std::string ReadDefinitionValue(const std::string& file, const std::string& section, const std::string& key,
                                std::size_t chars = kValueChars);

class DefinitionFileCache {
 public:
  DefinitionFileCache();
  ~DefinitionFileCache();
  DefinitionFileCache(const DefinitionFileCache&) = delete;
  DefinitionFileCache& operator=(const DefinitionFileCache&) = delete;
  const platform::profile::ProfileDocument& document(const std::string& file);

 private:
  std::unordered_map<std::string, platform::profile::ProfileDocument> documents_;
  bool owner_ = false;
};

// The part of a path behind its last '\\' or '/'.
std::string_view FileNamePart(std::string_view path);

}  // namespace masks
