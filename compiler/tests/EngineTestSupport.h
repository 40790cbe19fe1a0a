#pragma once
// A compile engine's events as a transcript, and a catalogue of the test
// dialect to compile in: its table as "DEF.PRO" beside the programs.

#include "compiler/core/CCompileEngine.h"
#include "compiler/core/CSyntaxTableBuilder.h"
#include "compiler/tests/TestMessages.h"
#include "platform/testing/TempFolder.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

namespace compiler::test {

inline const std::string kDialectDir = std::string(SUITE_SOURCE_DIR) + "/compiler/tests/data/dialect/";

class Transcript : public CompileEvents {
 public:
  void NeuenTextEinfuegen(const std::string& text) override {
    std::lock_guard lock(lock_);
    inserted += text;
  }
  void NeuenTextNurAusgeben(const std::string& text) override {
    if (onProgress) onProgress(text);
    std::lock_guard lock(lock_);
    shown += text + "|";
  }
  void SetCompilerResult(const std::string& text, long code) override {
    std::lock_guard lock(lock_);
    resultText = text;
    resultCode = code;
    ++results;
    signal_.notify_all();
  }
  // Waits for the result event (the compile thread fires it).
  void waitForResult() {
    std::unique_lock lock(lock_);
    signal_.wait(lock, [this] { return results > 0; });
  }

  std::string inserted, shown, resultText;
  long resultCode = -1;
  int results = 0;
  std::function<void(const std::string&)> onProgress;

 private:
  std::mutex lock_;
  std::condition_variable signal_;
};

// A folder holding the dialect's programs, ".fhr" files and the table.
class DialectCatalogue {
 public:
  explicit DialectCatalogue(const Messages& messages) : dir_("compiler-pipeline") {
    suite::testing::copyTree(kDialectDir, dir_.path());
    CSyntaxTableBuilder(messages).Build(dir_ / "def.txt", dir_ / "DEF.PRO");
  }
  std::string operator/(const std::string& rel) const { return dir_ / rel; }
  const std::string& path() const { return dir_.path(); }
  std::string put(const std::string& rel, const std::string& text) const {
    const std::string p = dir_ / rel;
    suite::testing::writeCrLf(p, text);
    return p;
  }

 private:
  suite::testing::TempFolder dir_;
};

}  // namespace compiler::test
