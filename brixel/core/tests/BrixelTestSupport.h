#pragma once
// A conversion user interface that answers from a script and records what
// it showed, and the fixture program folder and project copied into a
// temporary folder.

#include <deque>
#include <string>
#include <vector>

#include "brixel/core/ConversionUi.h"
#include "platform/testing/TempFolder.h"

namespace brixel::testing {

class ScriptedUi : public ConversionUi {
 public:
  ScriptedUi();
  ~ScriptedUi() override;
  int show(const project::model::Message& message) override;
  // Texts with placeholders where the language library has them, else "<id>".
  std::string text(int id) override;
  void SetWaitCursor(bool shown) override { waitCursor.push_back(shown); }
  bool ShowReport(const std::string& path) override {
    reportsShown.push_back(path);
    return viewerStarts;
  }

  std::deque<int> answers;  // taken in order; without one, Yes for Yes/No and OK otherwise
  std::vector<std::string> shown;
  std::vector<bool> waitCursor;
  std::vector<std::string> reportsShown;
  bool viewerStarts = true;

 private:
  project::model::MessageSink* x_previous;
};

// The fixture program folder and project in a fresh temporary folder.
struct FixtureFolders {
  FixtureFolders();
  std::string prog() const { return temp.path() + "/prog/"; }
  std::string project() const { return temp.path() + "/project/"; }
  std::string projectFile() const { return project() + "Demo._pr"; }

  suite::testing::TempFolder temp{"brixel-test"};
};

// For its lifetime this thread's file access is checked against the modes
// as for any user, also when the tests run as root.
class AsAnyUser {
 public:
  AsAnyUser();
  ~AsAnyUser();
  AsAnyUser(const AsAnyUser&) = delete;
  AsAnyUser& operator=(const AsAnyUser&) = delete;

 private:
  bool x_dropped = false;
};

// "diff -r": the relative paths and bytes of every file below a folder.
std::vector<std::pair<std::string, std::string>> TreeContents(const std::string& folder);

}  // namespace brixel::testing
