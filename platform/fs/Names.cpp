// Names of files and folders that come from the suite's texts.
#include <optional>

#include "platform/fs/Fs.h"
#include "platform/fs/Resolve.h"
#include "platform/text/Text.h"

namespace platform::fs {
namespace {

// The entry of folder named exactly or in another letter case.
std::optional<std::string> entryIn(std::string_view folder, std::string_view name) {
  const auto found = findExisting(join(folder, name));
  if (!found) return std::nullopt;
  return detail::nameOf(*found);
}

// The Windows-1252 bytes of text as an earlier build used them on disk, for
// a rename; none when they are valid UTF-8 already (a name typed into the
// file on this system is not ours to rename).
std::optional<std::string> legacyName(std::string_view text) {
  if (text::isValidUtf8(text)) return std::nullopt;
  return std::string(text);
}

}  // namespace

std::string diskName(std::string_view text) { return text::cp1252ToUtf8(text); }

std::string textName(std::string_view name) { return text::utf8ToCp1252(name); }

bool hasTextName(std::string_view name) { return diskName(textName(name)) == name; }

std::string existingDiskName(std::string_view folder, std::string_view text) {
  const std::string name = diskName(text);
  if (auto found = entryIn(folder, name)) return *found;
  if (name != text) {
    if (auto found = entryIn(folder, text)) return *found;
  }
  return name;
}

int renameToDiskName(std::string_view folder, std::string_view text) {
  const auto legacy = legacyName(text);
  if (!legacy || entryIn(folder, diskName(text))) return kOk;
  const auto found = entryIn(folder, *legacy);
  if (!found) return kOk;
  return renamePath(join(folder, *found), join(folder, diskName(text)));
}

}  // namespace platform::fs
