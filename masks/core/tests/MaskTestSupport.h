#pragma once
// Helpers of the mask engine tests: definition tables built in memory, a
// message sink that records what the engine shows, and a list over them.

#include <memory>
#include <string>
#include <vector>

#include "masks/core/CFensterliste.h"
#include "masks/core/CTextTabelle.h"
#include "project/model/Messages.h"
#include "records/CParamDefTabelle.h"

namespace masks::testing {

class RecordingSink : public project::model::MessageSink {
 public:
  RecordingSink() { previous_ = project::model::setMessageSink(this); }
  ~RecordingSink() override { project::model::setMessageSink(previous_); }
  int show(const project::model::Message& m) override {
    shown.push_back(project::model::composeMessage(m));
    ids.push_back(m.ids().empty() ? 0 : m.ids().front());
    return project::model::kAnswerOk;
  }
  std::string text(int id) override { return id == 16159 ? "picture %s" : "<" + std::to_string(id) + ">"; }

  std::vector<std::string> shown;
  std::vector<int> ids;  // first text id of each message (0: literal only)

 private:
  project::model::MessageSink* previous_ = nullptr;
};

// Adds a definition: type "FL" or "ST", limits as texts, group number.
void Define(CParamDefTabelle& table, int number, const char* type = "FL", const char* min = "0",
            const char* max = "100", const char* text = "", const char* unit = "", int group = 1);

// Three panels: panel 0 numbers 1..20 (FL 0..100, text "P<n>", unit "mm"),
// 30 a string parameter; panel 1 and 2 numbers 1..5.
std::vector<CParamDefTabelle> SampleTables();

}  // namespace masks::testing
