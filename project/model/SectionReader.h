#pragma once
// Reads the keys of one section of a loaded profile the way the project file,
// the catalogue and their sub-files are read: missing keys give the sentinel
// "leer", values are cut to a buffer of chars + 1 bytes.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/profile/ProfileDocument.h"
#include "project/model/ModelConstants.h"

namespace project::model {

struct SectionReader {
  const platform::profile::ProfileDocument& doc;
  std::string section;

  std::string get(std::string_view key, std::size_t chars = kDefaultValueChars) const {
    return doc.get(section, key, kLeer, chars + 1);
  }
  static bool missing(const std::string& value) { return value == kLeer; }
  std::size_t keyCount() const { return doc.keys(section).size(); }
};

}  // namespace project::model
