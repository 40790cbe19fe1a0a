#pragma once
// A fixed message catalogue for the compiler tests: a few numbers with
// German words, every other number "<n>-text".

#include "compiler/core/Messages.h"

#include <filesystem>
#include <string>

namespace compiler::test {

class TestMessageSource : public MessageSource {
 public:
  std::optional<std::string> lookup(int number) const override {
    switch (number) {
      case 104:
        return "Zeile";
      case 211:
        return "Fehler";
      case 232:
        return "Datei nicht gefunden";
      case 233:
        return "Pfad nicht gefunden";
      default:
        return std::to_string(number) + "-text";
    }
  }
};

// A fresh folder under the test binary folder, removed at the end.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name)
      : path_(std::filesystem::path(SUITE_TEST_BIN_DIR) / ("compiler_" + name)) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);

}  // namespace compiler::test
