/*
 * Turns a layout template and an axis list into windows whose buttons open one another by number:
 * summary, overview, parameter group. A read routine fills the layouts and control templates and
 * keeps its result in templateResult_; the build routines check that first, so a template has to
 * be read before building. The summary build and the axis build each empty the shared list_ and
 * refill it with copies of the templates. The summary build writes its own file, while axis
 * windows stay in list_ until WriteAxisFile, so build and write one entry before starting the
 * next.
 */
#include "masks/core/CRParamFensterGenerator.h"

#include <algorithm>
#include <limits>

#include "masks/core/DefinitionFields.h"
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/text/Text.h"
#include "project/model/Messages.h"
#include "records/CParamDefTabelle.h"

namespace masks {

namespace {
// The first action of the button template must carry this name; otherwise AddButtonRow fails with
// kThenPart.
constexpr const char* kOpenWindow = "FensterOeffnen";

std::string read(const std::string& file, const std::string& section, const char* key) {
  return platform::profile::getString(file, section, key, kAbsent, kValueChars + 1);
}

// The array's length N sets how many integers the key has to supply.
template <std::size_t N>
bool readArray(const std::string& file, const std::string& section, const char* key,
               std::array<long, N>& out) {
  return ReadIntegers(read(file, section, key), out.data(), static_cast<int>(N));
}

// The window file is named up to the program's first '.'; every other file
// of the program, its ".fhr" too, up to the last, as the NC side names them.
std::string baseName(const std::string& fileName) { return fileName.substr(0, fileName.find('.')); }
// For "1k4.a.ncp" baseName gives "1k4" and programStem "1k4.a"; a name without a dot stays whole
// in both.
std::string programStem(const std::string& fileName) { return fileName.substr(0, fileName.rfind('.')); }

// A template's sizes may be any numbers: a window taller than a coordinate
// reaches stops at the coordinate's end instead of wrapping round.
std::int32_t coordinate(long long v) {
  return static_cast<std::int32_t>(std::clamp<long long>(v, std::numeric_limits<std::int32_t>::min(),
                                                         std::numeric_limits<std::int32_t>::max()));
}

std::string displayName(const RParamAxisEntry& axis, int entry) {
  if (!axis.displayName.empty()) return axis.displayName;
  using project::model::textById;
  // Trimming keeps a padded text from widening the gap before the number: entry 2 becomes the axis
  // text, one space and "2".
  const std::string text =
      std::string(platform::text::trim(textById(entry == 0 ? TextId::kGeneral : TextId::kAxis)));
  return entry == 0 ? text : platform::text::format("%s %d", text.c_str(), entry);
}
}  // namespace

// Reads on after a bad key, so 1 means at least one key failed and the layout may be partly
// filled.
int ReadWindowLayout(const std::string& file, const std::string& section, RParamWindowLayout& l) {
  int result = 0;
  if (!ReadRect(read(file, section, "Groe"), l.groe)) result = 1;
  if (!ReadRect(read(file, section, "Rand"), l.rand)) result = 1;
  if (!readArray(file, section, "gBtn", l.button)) result = 1;
  if (!readArray(file, section, "gTxt", l.text)) result = 1;
  if (!readArray(file, section, "hZei", l.row)) result = 1;
  if (!readArray(file, section, "bSpa", l.columns)) result = 1;
  return result;
}

int ReadListLayout(const std::string& file, const std::string& section, RParamListLayout& l) {
  int result = 0;
  if (!ReadRect(read(file, section, "Groe"), l.groe)) result = 1;
  if (!ReadRect(read(file, section, "Rand"), l.rand)) result = 1;
  if (!readArray(file, section, "gNum", l.number)) result = 1;
  if (!readArray(file, section, "gNam", l.name)) result = 1;
  if (!readArray(file, section, "gEdt", l.edit)) result = 1;
  if (!readArray(file, section, "hZei", l.row)) result = 1;
  if (!readArray(file, section, "bSpa", l.columns)) result = 1;
  return result;
}

int ReadColourKey(const std::string& file, const std::string& section, const std::string& key,
                  std::uint32_t& colour) {
  return ReadColour(read(file, section, key.c_str()), colour) ? 0 : MaskResult::kColour;
}

// Both checks come before the first assignment, so a refused control keeps its old arguments.
int SetFirstActionArgs(ControlEintrag& control, const std::string& action, int param, int panel,
                       double value) {
  AktionsEintrag* first = CFensterliste::GetFirstAktion(control);
  if (!first || first->then.name != action) return MaskResult::kThenPart;
  first->then.param = param;
  first->then.panel = panel;
  first->then.value = value;
  return MaskResult::kOk;
}

// The later members are set up from input_, not from the moved-from parameter, which works because
// input_ is declared first in the class. Colours start white, one per entry, until
// ReadFullTemplate replaces them.
CRParamFensterGenerator::CRParamFensterGenerator(RParamGeneratorInput input)
    : input_(std::move(input)),
      colours_(input_.axes.size(), kWhite),
      list_(static_cast<int>(input_.axes.size()), input_.folder, nullptr, nullptr) {}

// The entry is not range-checked here or in RParamFileName; callers pass a valid index. "1k4.ncp"
// gives "1k4_standard.bin".
std::string CRParamFensterGenerator::WindowFileName(int entry) const {
  return baseName(input_.axes[static_cast<std::size_t>(entry)].fileName) + "_standard.bin";
}

std::string CRParamFensterGenerator::RParamFileName(int entry) const {
  return programStem(input_.axes[static_cast<std::size_t>(entry)].fileName) + ".fhr";
}

// The template window and controls, read with the compiler's readers into a
// list without definition tables, so an EDIT template always reports 20.
int CRParamFensterGenerator::ReadTemplates(const std::string& path, bool withEdit) {
  if (list_.ReadWindowDefinition("Fenster", 0, window_template_, path)) return MaskResult::kDefinitionFile;
  int ids = kFirstControlId;
  if (const int err = list_.ReadControlDefinition("STATIC", ids, static_template_, path)) return err;
  if (withEdit) {
    const int err = list_.ReadControlDefinition("EDIT", ids, edit_template_, path);
    // The missing parameter is tolerable in a template, since BuildGroupWindow sets param and
    // panel on each copy; other errors still stop the read.
    if (err && err != MaskResult::kEditParameter) return err;
  }
  return list_.ReadControlDefinition("BUTTON", ids, button_template_, path);
}

// Fills top_, which only the summary needs. The axis windows need overview_, list_layout_ and the
// EDIT template, which come from ReadFullTemplate.
int CRParamFensterGenerator::ReadTemplate(const std::string& file, const std::string& section) {
  const std::string path = input_.folder + file;
  templateResult_ = ReadWindowLayout(path, section, top_);
  if (!templateResult_) templateResult_ = ReadTemplates(path, false);
  return templateResult_;
}

int CRParamFensterGenerator::ReadFullTemplate(const std::string& file, const std::string& windowSection,
                                              const std::string& listSection) {
  const std::string path = input_.folder + file;
  templateResult_ = ReadWindowLayout(path, windowSection, overview_);
  if (!templateResult_) templateResult_ = ReadListLayout(path, listSection, list_layout_);
  // Colour keys count from the controller-wide entry, "Achse0", and the first unreadable one ends
  // the loop and fails the whole template.
  for (std::size_t i = 0; !templateResult_ && i < colours_.size(); ++i)
    templateResult_ = ReadColourKey(path, "Farb", "Achse" + std::to_string(i), colours_[i]);
  if (!templateResult_) templateResult_ = ReadTemplates(path, true);
  return templateResult_;
}

// Adds caption, frame and margins to the rows, with gaps only between rows: 3 rows of 20 with a
// gap of 5 take 3*20 + 2*5 = 70.
int CRParamFensterGenerator::WindowHeight(const MaskRect& rand, const std::array<long, 2>& row,
                                          int rows) const {
  const long long frame = kCaptionHeight + 2 * (kFrameHeight + 2 * kBorderHeight);
  return coordinate(frame + rand.top + rand.bottom + 1LL * rows * static_cast<int>(row[0]) +
                    (rows - 1LL) * static_cast<int>(row[1]));
}

// Takes position and width from the template but computes the bottom from the height, so the
// template's own bottom is ignored. Only the upper left corner is tested against the client area;
// a window starting inside may still reach beyond it.
MaskRect CRParamFensterGenerator::Place(const MaskRect& groe, int height) const {
  MaskRect r = groe;
  if (input_.clientWidth > 0 && r.left >= input_.clientWidth) {
    // The right edge must move before left is cleared, or the width would be lost: 900 to 1300 in
    // a client width of 800 becomes 0 to 400.
    r.right -= r.left;
    r.left = 0;
  }
  if (input_.clientHeight > 0 && r.top >= input_.clientHeight) r.top = 0;
  r.bottom = coordinate(1LL * r.top + height);
  return r;
}

// The size array holds width, height and a downward offset within the row: left 10, top 40 and
// {80, 20, 3} give 10, 43, 90, 63.
MaskRect CRParamFensterGenerator::Cell(long left, long top, const std::array<long, 3>& size) {
  return MaskRect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top + size[2]),
                  static_cast<std::int32_t>(left + size[0]),
                  static_cast<std::int32_t>(top + size[2] + size[1])};
}

void CRParamFensterGenerator::AddStatic(FensterEintrag& window, const std::string& text,
                                        const MaskRect& rect) {
  // The copy keeps the template's other properties; definition holds the unresolved text and text
  // the resolved one.
  ControlEintrag& c = window.controls.emplace_back(static_template_);
  c.id = kNoControlId;
  c.definition = text;
  c.text = list_.ResolveText(text, false, false);
  c.rect = rect;
}

// The row only sets the position, while id and the window to open are passed separately, because
// the summary can skip entries.
int CRParamFensterGenerator::AddButtonRow(FensterEintrag& window, int row, int id, int opens,
                                          const RParamWindowLayout& l) {
  const long pitch = l.row[0] + l.row[1];
  ControlEintrag& button = window.controls.emplace_back(button_template_);
  button.id = id;
  button.rect = Cell(l.rand.left, l.rand.top + row * pitch, l.button);
  return SetFirstActionArgs(button, kOpenWindow, opens, 0, 0);
}

int CRParamFensterGenerator::BuildSummaryWindow(const std::string& file, int mode) {
  if (templateResult_) return templateResult_;
  list_.RemoveAll();
  list_.SetListMode(ListMode::kSummary);
  auto top = std::make_unique<FensterEintrag>();
  top->definition = top->title = "TI_1";
  top->title = list_.ResolveText(top->definition, false, false);
  top->number = 1;
  top->helpId = window_template_.helpId;
  top->colour = window_template_.colour;
  top->rect = top_.groe;
  // The height counts all entries, including those skipped below, so it does not depend on how
  // many rows appear.
  top->rect.bottom = coordinate(1LL * top->rect.top + WindowHeight(top_.rand, top_.row, GetEntryCount()));
  const long pitch = top_.row[0] + top_.row[1];
  int rows = 0;
  for (int i = 0; i < GetEntryCount(); ++i) {
    const RParamAxisEntry& axis = input_.axes[static_cast<std::size_t>(i)];
    if (!axis.active) continue;
    if (mode == 2 && !platform::fs::exists(input_.folder + RParamFileName(i))) continue;
    // Position follows rows, identity follows i: with entry 1 inactive, entry 2 moves up to the
    // second row but keeps id 3 and opens window 30.
    if (const int err = AddButtonRow(*top, rows, i + 1, RParamWindowNumber(i), top_)) return err;
    AddStatic(*top, platform::text::format("TI_%i", RParamWindowNumber(i)),
              Cell(top_.rand.left + top_.columns[0], top_.rand.top + rows * pitch, top_.text));
    ++rows;
  }
  // Without any row a single text takes the first row's place, widened to the window's width less
  // both side borders.
  if (rows == 0) {
    MaskRect r = Cell(top_.rand.left, top_.rand.top, top_.text);
    r.right = (top->rect.right - top->rect.left) - 2 * (kFrameWidth + kBorderWidth);
    AddStatic(*top, "TI_2", r);
  }
  // The window joins the list only once its rows are complete; an error return above leaves it
  // out.
  list_.windows().push_back(std::move(top));
  if (mode == 2) {
    FensterEintrag& cmp = list_.AddWindow();
    cmp.definition = cmp.title = "Vergleich";
    cmp.number = kComparisonWindow;
    cmp.helpId = kComparisonHelpId;
    cmp.colour = kWhite;
    cmp.rect = MaskRect{kComparisonRect[0], kComparisonRect[1], kComparisonRect[2], kComparisonRect[3]};
  }
  return list_.WriteBinaryFiles(input_.folder + file, "");
}

// An error can leave part of the windows in list_, so call WriteAxisFile only after kOk.
int CRParamFensterGenerator::BuildAxisWindows(int entry, const CParamDefTabelle& table) {
  if (entry < 0 || entry >= GetEntryCount() || templateResult_) return MaskResult::kGeneratorRefused;
  list_.RemoveAll();
  list_.SetListMode(ListMode::kOnePanel);
  list_.AddAllParameters(entry, table);
  const int number = RParamWindowNumber(entry);
  const auto& groups = table.GetGroupList();
  FensterEintrag& overview = list_.AddWindow();
  overview.number = number;
  overview.definition = platform::text::format("TI_%d@ @TI_%d", 1, number);
  overview.title = list_.ResolveText(overview.definition, false, false);
  overview.helpId = window_template_.helpId;
  overview.colour = colours_[static_cast<std::size_t>(entry)];
  overview.rect =
      Place(overview_.groe, WindowHeight(overview_.rand, overview_.row, static_cast<int>(groups.size())));
  const long pitch = overview_.row[0] + overview_.row[1];
  for (std::size_t r = 0; r < groups.size(); ++r) {
    const int row = static_cast<int>(r);
    // The target must equal the number BuildGroupWindow assigns: group 3 of entry 1 is window 3 +
    // 100*2 = 203.
    if (const int err = AddButtonRow(overview, row, row + 1, groups[r] + 100 * (entry + 1), overview_))
      return err;
    AddStatic(
        overview, platform::text::format("TI_%u", groups[r] + kGroupTextBase),
        Cell(overview_.rand.left + overview_.columns[0], overview_.rand.top + row * pitch, overview_.text));
  }
  for (std::uint16_t g : groups) {
    const auto it = table.GetGroupMap().find(g);
    if (it == table.GetGroupMap().end()) continue;
    if (const int err = BuildGroupWindow(entry, table, g, it->second)) return err;
  }
  return MaskResult::kOk;
}

// Members are positions in the table's key list, not parameter numbers: position 2 in keys 5, 8,
// 12 means parameter 12.
int CRParamFensterGenerator::BuildGroupWindow(int entry, const CParamDefTabelle& table, std::uint16_t group,
                                              const std::vector<std::uint16_t>& members) {
  const RParamListLayout& l = list_layout_;
  FensterEintrag& window = list_.AddWindow();
  window.number = group + 100 * (entry + 1);
  window.definition =
      platform::text::format("TI_%d@ @TI_%d@ : @TI_%u", 1, RParamWindowNumber(entry), group + kGroupTextBase);
  window.title = list_.ResolveText(window.definition, false, false);
  window.helpId = window_template_.helpId;
  window.colour = colours_[static_cast<std::size_t>(entry)];
  window.rect = Place(l.groe, WindowHeight(l.rand, l.row, static_cast<int>(members.size())));
  const long pitch = l.row[0] + l.row[1];
  const auto& keys = table.GetKeyList();
  int row = 0;
  for (std::uint16_t position : members) {
    // A position past the key list, or a key without a definition, takes no row, so the rows below
    // close up.
    if (position >= keys.size() || !table.Find(keys[position])) continue;
    const unsigned n = keys[position];
    const long top = l.rand.top + row * pitch;
    AddStatic(window, platform::text::format("%3u", n), Cell(l.rand.left, top, l.number));
    AddStatic(window, platform::text::format("%u %i T", n, entry),
              Cell(l.rand.left + l.columns[0], top, l.name));
    ControlEintrag& edit = window.controls.emplace_back(edit_template_);
    edit.id = row + 1;
    edit.param = static_cast<std::int32_t>(n);
    // The entry index doubles as the panel number, which tells apart equal parameter numbers of
    // different axes.
    edit.panel = entry;
    edit.rect = Cell(l.rand.left + l.columns[0] + l.columns[1], top, l.edit);
    ++row;
  }
  return MaskResult::kOk;
}

// The entry only picks the file name; the contents are whatever list_ holds, so pass the entry
// last built.
int CRParamFensterGenerator::WriteAxisFile(int entry) {
  if (entry < 0 || entry >= GetEntryCount()) return 1;
  const std::string path = input_.folder + WindowFileName(entry);
  // The old file is replaced in one step, so a failed write leaves it whole.
  return list_.WriteBinaryFiles(path, "");
}

// Each entry gets a block of ten slots, with its name in the last one. Three entries give 30
// slots, with the title in 0 and names in 9, 19 and 29, each one below the entry's window number;
// the rest hold kEmptyText.
bool CRParamFensterGenerator::FillAxisTexts(std::vector<std::string>& texts) const {
  texts.assign(input_.axes.size() * 10, kEmptyText);
  if (!texts.empty()) texts[0] = project::model::textById(TextId::kRParamTitle);
  for (std::size_t i = 0; i < input_.axes.size(); ++i)
    texts[10 * (i + 1) - 1] = displayName(input_.axes[i], static_cast<int>(i));
  return true;
}

}  // namespace masks
