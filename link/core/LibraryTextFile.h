#pragma once
// The interface library's text file: an INI file beside the library, named
// with the language prefix and the library's stem ("d_selvar.txt"), whose
// sections [Fehler], [Warnung], [Status] and [Aufzeichnung] hold the texts
// for result codes, warnings, status bits and recording states, keyed by the
// number in upper-case hexadecimal. Texts stay Windows-1252 bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ctrllink {

class LibraryTextFile {
 public:
  explicit LibraryTextFile(std::string path) : path_(std::move(path)) {}

  // programFolder/<prefix><stem>.txt for a library path or name ("selvar.dll",
  // "C:\\x\\selvar.dll", "selvar").
  static std::string PathFor(std::string_view languagePrefix, std::string_view libraryPath);
  // The library's stem: the file name without folder and extension.
  static std::string LibraryStem(std::string_view libraryPath);
  // The controller folder's text file when it is there, else the file of
  // the same name in the program folder beside the library, so that no
  // message is ever empty.
  static std::string ControllerOrProgramFile(const std::string& controllerFile);
  // For [Information]: the file when it has that section, else the program
  // folder's file of the same name.
  static std::string InformationFile(const std::string& controllerFile);

  const std::string& path() const { return path_; }

  // A value counts only when present, not empty and not the sentinel.
  std::optional<std::string> Lookup(std::string_view section, std::string_view key) const;

  // [Fehler] "%04X %08lX" (value not 0) or "%04X" (value 0).
  std::optional<std::string> ErrorText(std::uint32_t code, std::uint32_t value) const;
  std::optional<std::string> WarningText(std::uint32_t code) const;         // [Warnung] "%04X"
  std::optional<std::string> StatusText(int byteIndex, int bitMask) const;  // [Status] "%02X %02X"
  std::optional<std::string> RecordingText(std::uint32_t code) const;       // [Aufzeichnung] "%04X"

 private:
  std::string path_;
};

}  // namespace ctrllink
