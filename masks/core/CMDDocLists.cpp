// The difference list, the comparison list window 1000 and the axis
// comparison window 1001.
#include "masks/core/CMDDoc.h"
#include "masks/core/CMDatenKommWnd.h"
#include "masks/core/MDocConstants.h"
#include "masks/core/MaskValueText.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"

namespace masks {

using project::model::filledText;
using project::model::Message;

namespace {

std::string joinTabs(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
  return line;
}

}  // namespace

// Loads a second set of tables from the controller folder and leaves the document's own untouched.
// It stops at the first failure, so later panels stay empty.
int CMDDoc::LoadPanelTables(std::vector<CParamDefTabelle>& tables) {
  tables = std::vector<CParamDefTabelle>(static_cast<std::size_t>(panelCount_));
  const ValueMaps* maps = list_ ? list_->GetValueMaps() : nullptr;
  for (int p = 0; p < panelCount_; ++p) {
    const auto i = static_cast<std::size_t>(p);
    if (maps && i < maps->size()) tables[i].SetFilter(&(*maps)[i]);
    const std::string path = setup_.controllerFolder + set_->panelNames[i];
    // The name is tested first, so a name that is not plain does not reach Load.
    if (!platform::fs::isPlainName(set_->panelNames[i]) || tables[i].Load(path) != 0) {
      Tell(Message().text(MdText::kPanelTablesFailed, {path}));
      return ValueResult::kPanelTablesFailed;
    }
  }
  return 0;
}

// Mode 1 compares file with document, mode 2 all three sources, mode 3 document with controller.
// Mode 3 also changes the document, see below. The returned reference is to a member that the next
// call overwrites.
const std::vector<DifferenceEntry>& CMDDoc::BuildDifferenceList(int mode) {
  differences_.clear();
  std::vector<CParamDefTabelle> files;
  LoadPanelTables(files);
  for (int p = 0; p < panelCount_; ++p) {
    std::vector<int> numbers;
    int result = 0;
    GetNumbersInGroupOrder(numbers, p, result);
    for (int n : numbers) {
      std::string d, f, c;
      // GetNumbersInGroupOrder puts -1 where a group names a missing record; those places are
      // skipped.
      if (n < 0 || GetValueText(n, p, d) != 0) continue;
      GetTableValueText(files, n, p, f);
      if (mode != 1 && komm_) komm_->GetReadValueText(n, p, c);
      if (mode == 1 && f != d) differences_.push_back({n, p, f, d, ""});
      if (mode == 2 && (f != d || c != f || d != c)) differences_.push_back({n, p, f, d, c});
      // A differing display-only value is taken over from the controller, and the setter's 0 keeps
      // it off the list. Ordinary parameters are refused by that setter, so their difference is
      // listed and the document keeps its value.
      if (mode == 3 && d != c && SetDisplayValueFromText(n, p, c) != 0)
        differences_.push_back({n, p, f, d, c});
    }
  }
  return differences_;
}

// Prefers the text of a matching combo box entry to the raw value, so the list reads like the
// masks.
std::string CMDDoc::ShownValue(int number, int panel, const std::string& value) const {
  std::string combo;
  std::string shown = FindComboText(number, panel, value, combo) ? combo : value;
  shown = platform::text::cut(shown, kShownValueChars);
  if (value.size() > kShownValueChars) shown += "...";
  return shown;
}

// The order of the cells must match the header in BuildCompareList: mode 3 has no file column and
// mode 1 no controller column. The values come from the entry, not from GetParamTexts.
void CMDDoc::FillCompareLine(const DifferenceEntry& e, int mode) {
  std::string description, value, unit;
  GetParamTexts(e.number, e.panel, description, value, unit);
  std::vector<std::string> cells{description};
  if (mode != 3) cells.push_back(ShownValue(e.number, e.panel, e.fileValue));
  cells.push_back(ShownValue(e.number, e.panel, e.documentValue));
  if (mode != 1) cells.push_back(ShownValue(e.number, e.panel, e.controllerValue));
  cells.push_back(unit);
  cells.push_back(std::to_string(e.number));
  // Panel 0 is shown as a dash.
  cells.push_back(e.panel == 0 ? "-" : std::to_string(e.panel));
  compareLines_.push_back(joinTabs(cells));
}

void CMDDoc::BuildCompareList(int mode) {
  compareLines_.clear();
  compareColumns_.clear();
  BuildDifferenceList(mode);
  if (differences_.empty()) {
    compareLines_.push_back(
        filledText(MdText::kNoDifference, {mode == 2 ? " " + setup_.controllerType + " " : " "}));
  } else {
    std::vector<std::string> header{filledText(MdText::kParameterColumn)};
    if (mode != 3) header.push_back(filledText(MdText::kFileColumn));
    header.push_back(filledText(MdText::kDocumentColumn));
    if (mode != 1) header.push_back(setup_.controllerType);
    for (int id : {MdText::kUnitColumn, MdText::kNumberColumn, MdText::kPanelColumn})
      header.push_back(filledText(id));
    compareLines_.push_back(joinTabs(header));
    compareLines_.push_back(" ");
    for (const DifferenceEntry& e : differences_) FillCompareLine(e, mode);
    // Mode 2 has three value columns and needs its own layout; modes 1 and 3 have two each and
    // share one.
    if (mode == 2)
      compareColumns_.assign(std::begin(kCompareColumnsAll), std::end(kCompareColumnsAll));
    else
      compareColumns_.assign(std::begin(kCompareColumnsTwo), std::end(kCompareColumnsTwo));
  }
  // OpenWindow closes a window that is already open, so it is called just when there is none.
  if (!FindView(kCompareListWindow)) OpenWindow(kCompareListWindow);
  if (CMDvw* v = FindView(kCompareListWindow)) v->ListChanged(differences_.empty() ? -1 : 0);
}

// Searches the combo boxes of all windows for this parameter and takes the first entry that fits,
// whichever window holds it.
bool CMDDoc::FindComboText(int number, int panel, const std::string& valueText, std::string& out) const {
  const ParamDefEintrag* def = FindParamDef(number, panel);
  if (!list_ || !def) return false;
  const int decimals = def->decimals >= '0' && def->decimals <= '9' ? def->decimals - '0' : 0;
  for (const auto& w : list_->windows())
    for (const ControlEintrag& c : w->controls) {
      if (c.kind != ControlKind::ComboBox || c.param != number || c.panel != panel) continue;
      for (const ComboEintrag& e : c.combo) {
        // The entry's number is formatted with the parameter's decimals, as SetValue does when
        // storing, so that the two texts can match. Entries that are not numbers are passed over.
        if (e.value.GetType() != CVariant::kNumber ||
            FormatDecimals(e.value.GetDouble(), decimals) != valueText)
          continue;
        out = platform::text::cut(e.text, kComboTextChars);
        return true;
      }
    }
  return false;
}

// Works as a switch: a second call closes the window and builds nothing.
void CMDDoc::OnAxisComparison() {
  if (FindView(kAxisCompareWindow)) {
    CloseWindow(kAxisCompareWindow);
    return;
  }
  if (IsConnected()) Tell(Message().text(MdText::kAxisCompareInfo));
  axisLines_.clear();
  axisColumns_.clear();
  axisDifferences_.clear();
  std::vector<int> numbers;
  int result = 0;
  GetNumbersInGroupOrder(numbers, 1, result);
  for (int n : numbers) {
    std::string description, v1, unit, v2;
    if (n < 0 || GetParamTexts(n, 1, description, v1, unit) != 0) continue;
    // A parameter that panel 2 does not have is left out, not shown as a difference.
    if (GetValueText(n, 2, v2) != 0 || v1 == v2) continue;
    axisLines_.push_back(
        joinTabs({description, ShownValue(n, 1, v1), ShownValue(n, 2, v2), unit, std::to_string(n)}));
    // The value texts stay empty because the line is already built; number and panel are enough to
    // identify the parameter.
    axisDifferences_.push_back({n, 1, "", "", ""});
  }
  if (axisLines_.empty()) {
    axisLines_.push_back(filledText(MdText::kNoAxisDifference));
  } else {
    // Put in front afterwards, since the header is wanted only if the loop found a difference.
    axisLines_.insert(axisLines_.begin(),
                      {joinTabs({filledText(MdText::kParameterColumn), filledText(MdText::kAxisN, {1}),
                                 filledText(MdText::kAxisN, {2}), filledText(MdText::kUnitColumn),
                                 filledText(MdText::kNumberColumn)}),
                       " "});
    axisColumns_.assign(std::begin(kAxisColumns), std::end(kAxisColumns));
  }
  OpenWindow(kAxisCompareWindow);
  if (CMDvw* v = FindView(kAxisCompareWindow)) v->ListChanged(axisDifferences_.empty() ? -1 : 0);
}

// The return value enables the command, which needs at least two axes; checked tells whether the
// window is open.
bool CMDDoc::OnUpdateAxisComparison(bool& checked) const {
  checked = FindView(kAxisCompareWindow) != nullptr;
  return axisCount_ > 1;
}

}  // namespace masks
