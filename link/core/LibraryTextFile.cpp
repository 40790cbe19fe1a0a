/*
 * Works out which text file belongs to an interface library and reads single texts from it. The
 * static functions choose a path, preferring the controller's file over the program folder's; an
 * object then holds one path, and its typed lookups only build the key and pass it to Lookup,
 * which reads the file anew on every call.
 */
#include "link/core/LibraryTextFile.h"

#include "link/core/LinkConstants.h"
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/text/Text.h"

namespace ctrllink {

using platform::text::format;

std::string LibraryTextFile::LibraryStem(std::string_view libraryPath) {
  const auto slash = libraryPath.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? libraryPath : libraryPath.substr(slash + 1);
  const auto dot = name.rfind('.');
  // Only the last extension goes: "a.b.dll" gives "a.b". A name whose only dot comes first, such
  // as ".txt", stays whole.
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

std::string LibraryTextFile::PathFor(std::string_view languagePrefix, std::string_view libraryPath) {
  return platform::programFolder() + "/" + std::string(languagePrefix) + LibraryStem(libraryPath) + ".txt";
}

namespace {
std::string programFileOf(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  return platform::programFolder() + "/" + (slash == std::string::npos ? path : path.substr(slash + 1));
}
}  // namespace

std::string LibraryTextFile::ControllerOrProgramFile(const std::string& controllerFile) {
  // A folder of that name does not count as the file. The path returned is the one findExisting
  // reports, which need not be spelled like the argument.
  if (const auto found = platform::fs::findExisting(controllerFile); found && !platform::fs::isDirectory(*found))
    return *found;
  return programFileOf(controllerFile);
}

std::string LibraryTextFile::InformationFile(const std::string& controllerFile) {
  const std::string file = ControllerOrProgramFile(controllerFile);
  // A section without keys counts as missing. The fallback is returned unchecked, so the caller
  // may get a path to a file that does not exist.
  if (!platform::profile::keys(file, "Information").empty()) return file;
  return programFileOf(controllerFile);
}

std::optional<std::string> LibraryTextFile::Lookup(std::string_view section, std::string_view key) const {
  const std::string value =
      platform::profile::getString(path_, section, key, kTextFileSentinel, kTextValueBytes);
  if (value.empty() || value == kTextFileSentinel) return std::nullopt;
  return value;
}

std::optional<std::string> LibraryTextFile::ErrorText(std::uint32_t code, std::uint32_t value) const {
  // Code 0x12 with value 0x1F asks for "0012 0000001F", with value 0 for "0012" alone.
  const std::string key = value != 0 ? format("%04X %08X", code, value) : format("%04X", code);
  return Lookup("Fehler", key);
}

std::optional<std::string> LibraryTextFile::WarningText(std::uint32_t code) const {
  return Lookup("Warnung", format("%04X", code));
}

std::optional<std::string> LibraryTextFile::StatusText(int byteIndex, int bitMask) const {
  return Lookup("Status", format("%02X %02X", byteIndex, bitMask));
}

std::optional<std::string> LibraryTextFile::RecordingText(std::uint32_t code) const {
  return Lookup("Aufzeichnung", format("%04X", code));
}

}  // namespace ctrllink
