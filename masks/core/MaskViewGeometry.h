#pragma once
// What every view of a mask window needs of its window entry without
// widgets: the control of an id, the size the controls are laid out in (the
// frame's rectangle less its borders and caption), and where a frame opens
// (its saved rectangle, else the window's own). The parameter mask view and
// the NC program management view share them.

#include <vector>

#include "masks/core/MaskRecords.h"

namespace project::model {
class CFensterLayout;
}

namespace masks {

struct MaskExtent {
  int width = 0;
  int height = 0;
  friend bool operator==(const MaskExtent&, const MaskExtent&) = default;
};

// The entry with that control id; null without a list or such a control.
ControlEintrag* FindControl(std::vector<ControlEintrag>* controls, int id);

// A window without a rectangle of its own (the frame's default one, or none wide or high).
bool HasNoWindowRect(const MaskRect& r);

// The vertical allowance of a frame: the parameter mask views take
// 2 x (frame + 2 x border), the program management view 2 x (2 x frame + border).
inline constexpr int kMaskFrameHeights = 2 * (kFrameHeight + 2 * kBorderHeight);
inline constexpr int kManagementFrameHeights = 2 * (2 * kFrameHeight + kBorderHeight);

// The scroll size of a window with rectangle r: r less 3 frame and 2 border
// widths, and less frameHeights and a caption; the client size for a window
// without a rectangle.
MaskExtent MaskScrollSize(const MaskRect& r, MaskExtent client, int frameHeights);

// Where the frame of window `number` opens: the layout's saved rectangle,
// else the window's definition rectangle; false when neither is usable (the
// area places the frame).
bool MaskCreationRect(const project::model::CFensterLayout& layout, int number, const MaskRect& definition,
                      MaskRect& out);

}  // namespace masks
