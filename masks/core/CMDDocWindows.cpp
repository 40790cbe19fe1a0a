// The document's views: finding, opening, closing and refreshing them, and
// the change marks in their captions.
#include <algorithm>

#include "masks/core/CMDDoc.h"
#include "masks/core/MDocConstants.h"
#include "masks/core/MDocUi.h"
#include "masks/core/ParamDefLookup.h"

namespace masks {

namespace {
// Keeps the list of open views, finds them by window number, and shows two change marks in their
// captions. The marks are bits in the window entry's state, so they outlast a closed view.
// MarkWindowChanged sets both after an edit, and ClearChangeMarks and ClearTransferMarks each take
// one back. For a transfer, CollectChangedDefinitions must run before ClearTransferMarks, which
// resets the record and panel flags it reads.
constexpr std::uint8_t kChanged = 0x1;  // changed since saved: " *"
constexpr std::uint8_t kUnsent = 0x2;   // changed since sent: " #"
}  // namespace

void CMDDoc::AddView(CMDvw* view) {
  if (view && std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

// Must be called before a view is destroyed, because FindView and the refresh loop use the stored
// pointers directly.
void CMDDoc::RemoveView(CMDvw* view) {
  views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

CMDvw* CMDDoc::FindView(int number) const {
  for (CMDvw* v : views_)
    if (v->GetWindowNumber() == number) return v;
  return nullptr;
}

// Works as a switch: a window that is open is closed, otherwise a frame is created for it.
void CMDDoc::OpenWindow(int number) {
  if (CMDvw* v = FindView(number)) {
    v->CloseFrame();
    return;
  }
  nextWindow_ = number;
  if (ui_) ui_->CreateFrame(*this, number);
}

void CMDDoc::CloseWindow(int number) {
  if (CMDvw* v = FindView(number)) v->CloseFrame();
}

// Refreshes the window given by number, not the one the event came from. A closed window is no
// error.
int CMDDoc::RefreshWindow(CMDvw*, ControlEintrag&, int number, int, double) {
  if (CMDvw* v = FindView(number)) v->RefreshControls();
  return 0;
}

void CMDDoc::RefreshAllViews() {
  // Loops over a copy, so a view added or removed during a refresh does not disturb the iteration.
  for (CMDvw* v : std::vector<CMDvw*>(views_)) v->RefreshControls();
  refresh_ = false;
}

std::string CMDDoc::CaptionOf(const FensterEintrag& window) const {
  std::string caption = window.title;
  if (window.state & kChanged) caption += " *";
  // The sent mark is shown only while connected and in step. Its bit stays set, so a caption built
  // later can show it.
  if ((window.state & kUnsent) && IsConnected() && !outOfStep_) caption += " #";
  return caption;
}

void CMDDoc::MarkWindowChanged(CMDvw* view) {
  if (!view || !list_) return;
  FensterEintrag* w = list_->FindWindow(view->GetWindowNumber());
  // With both marks already set the caption is right, so further edits do not set it again.
  if (!w || (w->state & (kChanged | kUnsent)) == (kChanged | kUnsent)) return;
  w->state |= kChanged | kUnsent;
  view->SetFrameCaption(CaptionOf(*w));
}

int CMDDoc::GetWindowFlags(int number) const {
  const FensterEintrag* w = list_ ? list_->FindWindow(number) : nullptr;
  return w ? w->state : 0;
}

void CMDDoc::ClearChangeMarks() {
  if (!list_) return;
  for (auto& w : list_->windows()) {
    if (!(w->state & kChanged)) continue;
    w->state &= static_cast<std::uint8_t>(~kChanged);
    if (CMDvw* v = FindView(w->number)) v->SetFrameCaption(CaptionOf(*w));
  }
}

void CMDDoc::ClearTransferMarks() {
  if (list_)
    for (auto& w : list_->windows()) {
      if (!(w->state & kUnsent)) continue;
      w->state &= static_cast<std::uint8_t>(~kUnsent);
      if (CMDvw* v = FindView(w->number)) v->SetFrameCaption(CaptionOf(*w));
    }
  for (int p = 0; p < panelCount_; ++p) {
    changedSinceExchange_[static_cast<std::size_t>(p)] = 0;
    for (ParamDefEintrag* r : tables_[static_cast<std::size_t>(p)].GetInFileOrder()) r->changed = 0;
  }
}

// The result has one list per panel, empty where nothing changed. The pointers lead into the
// document's tables.
std::vector<RecordList> CMDDoc::CollectChangedDefinitions() {
  std::vector<RecordList> lists(static_cast<std::size_t>(panelCount_));
  for (int p = 0; p < panelCount_; ++p) {
    const auto i = static_cast<std::size_t>(p);
    if (changedSinceExchange_[i] != 1) continue;
    for (ParamDefEintrag* r : tables_[i].GetInFileOrder())
      if (r->changed == 1) lists[i].push_back(r);
  }
  return lists;
}

int CMDDoc::GetPanelNumber(int panel) const {
  if (panel < 0 || panel >= panelCount_) return -1;
  return tables_[static_cast<std::size_t>(panel)].GetLastIndex() + 1;
}

// Writes result just when something is wrong, so the caller must start it at 0. Numbers are
// appended to what out already holds.
void CMDDoc::GetNumbersInGroupOrder(std::vector<int>& out, int panel, int& result) const {
  if (panel < 0 || panel >= panelCount_) {
    result = ValueResult::kBadPanel;
    return;
  }
  const CParamDefTabelle& t = tables_[static_cast<std::size_t>(panel)];
  for (std::uint16_t group : t.GetGroupList()) {
    const auto it = t.GetGroupMap().find(group);
    if (it == t.GetGroupMap().end()) continue;
    for (std::uint16_t position : it->second) {
      const ParamDefEintrag* r =
          position < t.GetKeyList().size() ? t.Find(t.GetKeyList()[position]) : nullptr;
      // A position without a record still takes a place as -1, and callers have to skip it.
      out.push_back(r ? r->paramNumber : -1);
      if (!r) result = ValueResult::kGroupMissing;
    }
  }
}

}  // namespace masks
