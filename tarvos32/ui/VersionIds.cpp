/*
 * Ranks two format identifiers and looks up the upgrade steps for an older one. The two answers
 * are independent: an identifier can rank as older and still have no chain, because only the
 * bodies listed in the table can be upgraded.
 */
#include "tarvos32/ui/VersionIds.h"

#include <cstdlib>

namespace tarvos32::ui {

namespace {

constexpr std::size_t kBodyChars = 18;

int twoDigits(const std::string& text) {
  // Needs at least two characters; the comparison loop checks this before each call.
  std::string tail = text.substr(text.size() - 2);
  return static_cast<int>(std::strtol(tail.c_str(), nullptr, 10));
}

std::string body(const std::string& id) {
  return id.size() >= kBodyChars ? id.substr(id.size() - kBodyChars) : std::string();
}

}  // namespace

int CompareVersionIds(const std::string& program, const std::string& project) {
  if (program.empty() || project.empty()) return -1;
  if (program[0] != project[0]) {
    const std::string prefix = project.substr(0, 4);
    if (prefix == "4_01" || prefix == "4_02" || prefix == "4_03") return -2;
    if (prefix == "4_04" && program[0] == '5') return -2;
    if (prefix == "4_00" && program[0] == '5') return -3;
    return -1;
  }
  if (program.size() != project.size() || program.size() < 4) return -1;
  std::string p = program.substr(4);
  std::string q = project.substr(4);
  int result = 1;
  for (std::size_t i = 0, n = (program.size() - 4) / 3; i < n && p.size() >= 2; ++i) {
    int pv = twoDigits(p);
    int qv = twoDigits(q);
    // Groups are read from the right, and one higher project number settles the result as -1 for
    // good. Program m03..v04 against project m02..v05 gives -1, although m02 is lower.
    if (qv > pv)
      result = -1;
    else if (qv < pv && result != -1)
      result = 0;
    p.resize(p.size() >= 3 ? p.size() - 3 : 0);
    q.resize(q.size() >= 3 ? q.size() - 3 : 0);
  }
  return result;
}

std::vector<UpgradeStep> UpgradeChain(const std::string& programId, const std::string& projectId) {
  using S = UpgradeStep;
  constexpr S T = S::TemplatesAndVersion, V = S::VersionOnly, F = S::Folder;
  if (body(programId) != kCurrentBody) return {};
  // Each row is the row above without its first step, so a project joins the same path at its own
  // format.
  static const struct {
    const char* body;
    std::vector<UpgradeStep> steps;
  } paths[] = {{"m01n01d01x01k01v01", {T, V, T, F, T}},
               {"m01n01d01x01k01v02", {V, T, F, T}},
               {"m01n02d01x01k01v02", {T, F, T}},
               {"m02n02d01x01k01v03", {F, T}},
               {"m03n03d01x01k01v04", {T}}};
  for (const auto& path : paths) {
    if (body(projectId) == path.body) return path.steps;
  }
  return {};
}

int UpgradeStepCount(const std::string& programId, const std::string& projectId) {
  return static_cast<int>(UpgradeChain(programId, projectId).size());
}

}  // namespace tarvos32::ui
