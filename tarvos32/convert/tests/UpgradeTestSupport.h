#pragma once
// What the upgrade and conversion tests share: a generator that records its
// calls and fails where told, the fixture program folder, and a snapshot of a
// folder tree to compare before and after.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/FileBytes.h"
#include "tarvos32/convert/RParamGenerator.h"
#include "project/model/ProjKonfig.h"

namespace tarvos32::convert::test {

struct GeneratorLog {
  std::vector<std::string> calls;  // "<folder name> read", "... build <axis>", "... write <axis>"
  std::set<std::pair<std::string, int>> failBuild;  // (folder name, axis)
  bool failTemplate = false;
};

class RecordingGenerator : public RParamGenerator {
 public:
  RecordingGenerator(GeneratorLog& log, std::string folder) : x_log(log), x_folder(std::move(folder)) {}
  int ReadFullTemplate(const char* file, const char* window, const char* list) override {
    x_log.calls.push_back(x_folder + " read " + file + " " + window + " " + list);
    return x_log.failTemplate ? 1 : 0;
  }
  int BuildAxisWindows(int axis, const CParamDefTabelle&) override {
    x_log.calls.push_back(x_folder + " build " + std::to_string(axis));
    return x_log.failBuild.count({x_folder, axis}) ? 1 : 0;
  }
  int WriteAxisFile(int axis) override {
    x_log.calls.push_back(x_folder + " write " + std::to_string(axis));
    return 0;
  }

 private:
  GeneratorLog& x_log;
  std::string x_folder;
};

class RecordingFactory : public RParamGeneratorFactory {
 public:
  std::unique_ptr<RParamGenerator> Create(const project::model::CProjKonfig& konfig) override {
    return std::make_unique<RecordingGenerator>(log, konfig.GetOrdnername());
  }
  GeneratorLog log;
};

inline std::string dataDir() { return SUITE_TEST_DATA_DIR; }
inline std::string programDir() { return dataDir() + "/program/"; }

// Every file (with its bytes) and every folder (with "<folder>") below root.
inline std::map<std::string, std::string> snapshot(const std::string& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    const std::string rel = std::filesystem::relative(e.path(), root).string();
    out[rel] = e.is_directory() ? "<folder>" : suite::testing::readBytes(e.path().string());
  }
  return out;
}

}  // namespace tarvos32::convert::test
