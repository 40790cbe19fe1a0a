/*
 * Lays out one column of boxes, one for each program group that the project's ini file switches
 * on, and moves a selection among them. Build fills the table that the selection moves and the hit
 * test read, so it has to run first. A selection of -1 means none, and stepping then does nothing.
 */
#include "tarvos32/ui/ProgramGroups.h"

#include "platform/profile/Profile.h"
#include "project/model/ModelConstants.h"

namespace tarvos32::ui {

namespace {
constexpr int kGroupMargin = 20;
constexpr std::size_t kValueBuffer = 10;
}  // namespace

const char* ProgramGroups::Key(int kind) {
  static const char* keys[kCount] = {"md", "nc", "rp", "dg", "xy", "ku", "bm"};
  return kind >= 0 && kind < kCount ? keys[kind] : "";
}

void ProgramGroups::Build(const std::string& pjIni, int activeNcAxes, int w, int h) {
  Clear();
  int left = kGroupMargin, top = kGroupMargin;
  for (int kind = 0; kind < kCount; ++kind) {
    std::string value = platform::profile::getString(pjIni, "Programmgruppen", Key(kind),
                                                     project::model::kProfileLeer, kValueBuffer);
    // Kinds 1 and 2 ("nc", "rp") also need an active NC axis. A skipped group leaves no gap in the
    // column.
    bool shown = value == "1" && ((kind != 1 && kind != 2) || activeNcAxes > 0);
    if (!shown) continue;
    GroupBox& box = boxes_[kind];
    // With w 100 and h 16 the first box spans 20,20 to 152,52 with its text at 36,28; the next box
    // starts at 68, one h below.
    box = GroupBox{true, left, top, left + 2 * h + w, top + 2 * h, left + h, top + h / 2};
    if (selected_ < 0) selected_ = kind;
    top += 3 * h;
  }
}

void ProgramGroups::Clear() {
  boxes_ = {};
  selected_ = -1;
}

void ProgramGroups::SelectNext() {
  if (selected_ < 0) return;
  for (int k = selected_ + 1; k < kCount; ++k) {
    if (boxes_[k].present) return void(selected_ = k);
  }
  // Past the last kind the search wraps and ends before the current one, so a lone group stays
  // selected.
  for (int k = 0; k < selected_; ++k) {
    if (boxes_[k].present) return void(selected_ = k);
  }
}

void ProgramGroups::SelectPrevious() {
  if (selected_ < 0) return;
  for (int k = selected_ - 1; k >= 0; --k) {
    if (boxes_[k].present) return void(selected_ = k);
  }
  for (int k = kCount - 1; k > selected_; --k) {
    if (boxes_[k].present) return void(selected_ = k);
  }
}

int ProgramGroups::HitTest(int x, int y) const {
  int hit = -1;
  for (int k = 0; k < kCount; ++k) {
    const GroupBox& b = boxes_[k];
    if (b.present && x >= b.left && x < b.right && y >= b.top && y < b.bottom) hit = k;
  }
  return hit;
}

}  // namespace tarvos32::ui
