#pragma once
// The program groups of the controller level: which kinds a controller
// shows ("pj.ini" [Programmgruppen]), their boxes and the selection moves.
// No widgets.

#include <array>
#include <string>

namespace tarvos32::ui {

struct GroupBox {
  bool present = false;
  int left = 0, top = 0, right = 0, bottom = 0;
  int textX = 0, textY = 0;
};

class ProgramGroups {
 public:
  static constexpr int kCount = 7;
  static const char* Key(int kind);

  // Reads the groups of pjIni; nc and rp need an active NC axis. w and h are
  // the measured caption of kind 6.
  void Build(const std::string& pjIni, int activeNcAxes, int w, int h);
  void Clear();
  bool IsPresent(int kind) const { return kind >= 0 && kind < kCount && boxes_[kind].present; }
  int Selected() const { return selected_; }
  void Select(int kind) { selected_ = kind; }
  void SelectNext();
  void SelectPrevious();
  // The present group whose box holds the point; -1 for none.
  int HitTest(int x, int y) const;
  const GroupBox& Box(int kind) const { return boxes_[kind]; }

 private:
  std::array<GroupBox, kCount> boxes_{};
  int selected_ = -1;
};

}  // namespace tarvos32::ui
