// Compiling a window definition file and its control files into the list.

#include <algorithm>

#include "masks/core/CFensterliste.h"
#include "masks/core/DefinitionFields.h"
#include "masks/core/ParamDefLookup.h"
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/text/Text.h"

namespace masks {

namespace {
constexpr const char* kGeneral = "Allgemein";

std::string value(const std::string& file, const std::string& section, const char* key,
                  std::size_t chars = kValueChars) {
  return ReadDefinitionValue(file, section, key, chars);
}

// One accepted TypC word with the kind it selects; takesId says whether such a control draws a
// number from the running id counter or gets kNoControlId.
struct KindRow {
  const char* name;
  ControlKind kind;
  bool takesId;
};
constexpr KindRow kKinds[] = {
    {"STATIC", ControlKind::Static, false},  {"BITMAP", ControlKind::Bitmap, false},
    {"EDIT", ControlKind::Edit, true},       {"HEXEDIT", ControlKind::HexEdit, true},
    {"BINEDIT", ControlKind::BinEdit, true}, {"COMBOBOX", ControlKind::ComboBox, true},
    {"BUTTON", ControlKind::Button, true}};
}  // namespace

// Compiles window by window and stops at the first error. AddWindow runs before the section is
// read, so on failure the list still holds the earlier windows and the one that failed.
int CFensterliste::CompileDefinitions(const std::string& folder, const std::string& name) {
  DefinitionFileCache cache;
  mode_ = ListMode::kAllPanels;
  // One map per panel, set up before the controls are read; WindowFileBytes writes every one of
  // them in the kAllPanels mode chosen above.
  maps_.emplace(static_cast<std::size_t>(panelCount_));
  const std::string path = folder + name;
  if (!platform::fs::exists(path)) return MaskResult::kDefinitionFile;
  // The Name key must repeat the file's own name, apart from case, or the file is refused before a
  // window is added.
  if (!platform::text::equalsNoCase(value(path, kGeneral, "Name"), name)) return MaskResult::kDefinitionFile;
  // A count above kMaxCount is cut down to it, while zero or a negative count is an error: a
  // definition without windows does not compile.
  const long count = std::min<long>(platform::text::toLong(value(path, kGeneral, "AnzF")), kMaxCount);
  if (count <= 0) return MaskResult::kDefinitionFile;
  for (int i = 1; i <= count; ++i) {
    FensterEintrag& window = AddWindow();
    int err = ReadWindowDefinition("Fenster" + std::to_string(i), i, window, path);
    if (!err) {
      const std::string datP = value(path, "Fenster" + std::to_string(i), "DatP");
      window.controlFile = std::string(FileNamePart(datP));
      // The control file must lie inside the controller folder.
      const auto controlPath = platform::fs::confine(folder, datP);
      err = controlPath ? ReadControlFile(*controlPath, window.controls) : MaskResult::kControlFile;
      // ReadControlFile did not run in this case, so the file to blame has to be recorded here.
      if (!controlPath) errorFile_ = folder + datP;
    }
    if (err) return err;
  }
  return MaskResult::kOk;
}

// Every key is read even after one has failed. All failures give the same code, so the order of
// the checks does not affect the result.
int CFensterliste::ReadWindowDefinition(const std::string& section, int running, FensterEintrag& window,
                                        const std::string& file) {
  int result = MaskResult::kOk;
  std::uint32_t number = 0;
  // Nummer is optional: when it does not read as an unsigned number, the window takes its position
  // in the file, so section Fenster3 becomes number 3.
  window.number =
      ReadUnsigned(value(file, section, "Nummer"), number) ? static_cast<std::int32_t>(number) : running;
  const std::string name = value(file, section, "Name");
  if (name.empty()) result = MaskResult::kDefinitionFile;
  // Both forms are kept: WriteWindow stores the definition, and ReadWindow resolves the title from
  // it again.
  window.definition = name;
  window.title = ResolveText(name, false, false);
  if (!ReadRect(value(file, section, "Groe"), window.rect)) result = MaskResult::kDefinitionFile;
  if (!ReadColour(value(file, section, "Farb"), window.colour)) result = MaskResult::kDefinitionFile;
  if (!ReadUnsigned(value(file, section, "HeID"), window.helpId)) result = MaskResult::kDefinitionFile;
  window.state = 0;
  return result;
}

int CFensterliste::ReadControlFile(const std::string& path, std::vector<ControlEintrag>& list) {
  // The document names the control file with every error, a missing or misnamed one too.
  errorFile_ = path;
  errorSection_.clear();
  if (!platform::fs::exists(path)) return MaskResult::kControlFile;
  // The path carries its folder, so only its last part is compared with Name.
  if (!platform::text::equalsNoCase(value(path, kGeneral, "Name"), FileNamePart(path)))
    return MaskResult::kControlFile;
  // Too many controls is an error, not a cut as with the windows. Zero or a negative count skips
  // the loop and gives an empty list with kOk.
  const long count = platform::text::toLong(value(path, kGeneral, "AnzP"));
  if (count > kMaxControlsPerFile) return MaskResult::kTooManyControls;
  // The counter starts anew for each control file, so ids are distinct within one window but
  // repeat from window to window.
  int idCounter = kFirstControlId;
  for (int i = 1; i <= count; ++i) {
    const std::string section = "Par" + std::to_string(i);
    // The entry is appended before it is read, so a control that fails stays as the last one in
    // the list.
    const int err = ReadControlDefinition(section, idCounter, list.emplace_back(), path);
    if (!err) continue;
    errorSection_ = section;
    return err;
  }
  // Reached only when every control was read; after an error the file name stays set, and
  // errorSection_ names the section if a control caused it.
  errorFile_.clear();
  return MaskResult::kOk;
}

// Reads all common keys and returns the last error found, so a bad HeID hides a bad Groe. It must
// run before the kind readers, which look up the parameter and panel set here.
int CFensterliste::ReadCommonKeys(const std::string& file, const std::string& section,
                                  ControlEintrag& control) {
  int err = MaskResult::kOk;
  if (!ReadRect(value(file, section, "Groe"), control.rect)) err = MaskResult::kControlRect;
  if (!ReadColour(value(file, section, "Farb"), control.colour)) err = MaskResult::kColour;
  if (!ReadUnsigned(value(file, section, "HeID"), control.helpId)) err = MaskResult::kHelpId;
  if (const int c = ReadConditionList(file, section, "AnzB", "Bed", control.visibility)) err = c;
  long mdat[2] = {-1, -1};
  if (!ReadIntegers(value(file, section, "Mdat"), mdat, 2)) err = MaskResult::kParameter;
  control.param = static_cast<std::int32_t>(mdat[0]);
  control.panel = static_cast<std::int32_t>(mdat[1]);
  // Only a control without errors so far registers its parameter, and -1 in either place means
  // there is none: the pair 5 and -1 is kept in the control but not registered.
  if (!err && control.param != -1 && control.panel != -1 && !AddUsedParameter(control.param, control.panel))
    err = MaskResult::kParameter;
  return err;
}

int CFensterliste::ReadControlDefinition(const std::string& section, int& idCounter, ControlEintrag& control,
                                         const std::string& file) {
  control = ControlEintrag{};
  const int err = ReadCommonKeys(file, section, control);
  const std::string kind = value(file, section, "TypC");
  const KindRow* row = nullptr;
  // The comparison is exact, so "Edit" does not match "EDIT" and ends in kKind, which also hides
  // an error from the common keys.
  for (const KindRow& k : kKinds)
    if (kind == k.name) row = &k;
  if (!row) return MaskResult::kKind;
  control.kind = row->kind;
  // Ids follow the file order: EDIT, STATIC, BUTTON get kFirstControlId, kNoControlId and
  // kFirstControlId + 1.
  control.id = row->takesId ? idCounter++ : kNoControlId;
  int kindErr = MaskResult::kOk;
  switch (row->kind) {
    case ControlKind::Static:
      kindErr = ReadStaticControl(file, section, control);
      break;
    case ControlKind::Bitmap:
      kindErr = ReadBitmapControl(file, section, control);
      break;
    case ControlKind::ComboBox:
      kindErr = ReadComboControl(file, section, control);
      break;
    case ControlKind::Button:
      kindErr = ReadButtonControl(file, section, control);
      break;
    // Edit, HexEdit and BinEdit share one reader; control.kind keeps them apart.
    default:
      kindErr = ReadEditControl(file, section, control);
      break;
  }
  // The kind reader runs even after a common key failed, and its error wins: a button with a bad
  // colour and no text reports the missing text.
  return kindErr ? kindErr : err;
}

}  // namespace masks
