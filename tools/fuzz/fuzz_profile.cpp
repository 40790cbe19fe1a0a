// Settings files: parsed, then every section and key read back, and the
// document serialised.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/profile/ProfileDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto doc = platform::profile::ProfileDocument::parse(bytes);
  for (const auto& name : doc.sectionNames()) {
    for (const auto& key : doc.keys(name)) {
      std::string value;
      doc.find(name, key, value);
      doc.get(name, key, "", 16);
      doc.getInt(name, key, 0);
    }
    doc.section(name);
  }
  doc.serialize();
  return 0;
}
