#pragma once
// Helpers of the curve tests: a message sink that records and answers, a
// controller folder with a ku.def written from a list of lines, and a
// document with curves built in memory.

#include <functional>
#include <string>
#include <vector>

#include "curves/core/CKUDoc.h"
#include "platform/testing/TempFolder.h"
#include "project/model/Messages.h"

namespace curves::testing {

// Texts come back as "<id>" except the few whose format the tests read.
class RecordingSink : public project::model::MessageSink {
 public:
  RecordingSink();
  ~RecordingSink() override;
  int show(const project::model::Message& m) override;
  std::string text(int id) override;

  std::vector<std::string> shown;
  std::vector<std::vector<int>> ids;
  // Answers in turn; OK when none is left.
  std::vector<int> answers;

 private:
  project::model::MessageSink* previous_ = nullptr;
};

// The lines of a valid ku.def: ten curves, curves 1 to 8 active.
std::vector<std::string> ValidKuDef();
// Replaces (or with an empty value removes) the line of key in lines.
std::vector<std::string> WithKey(std::vector<std::string> lines, const std::string& key,
                                 const std::string& value);
std::string Join(const std::vector<std::string>& lines);

// A document of a controller folder with the given ku.def.
struct ControllerFolder {
  suite::testing::TempFolder folder{"curves-test"};
  explicit ControllerFolder(const std::vector<std::string>& kuDef = ValidKuDef());
  std::string path(const std::string& name) const { return folder / name; }
};

// Gives curve i of the document these (x, y) points and makes it current.
void SetPoints(CKUDoc& doc, int i, const std::vector<std::pair<double, double>>& xy);

}  // namespace curves::testing
