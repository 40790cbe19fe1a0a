// The kind readers of the compiler: style, texts, combo entries, pictures,
// check conditions and events of one control.

#include <algorithm>
#include <new>

#include "masks/core/CFensterliste.h"
#include "masks/core/CTextTabelle.h"
#include "masks/core/DefinitionFields.h"
#include "masks/core/ParamDefLookup.h"
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/text/Text.h"
#include "project/model/Messages.h"

namespace masks {

namespace {
// Reads a key with the kControlTextChars limit, which all kind readers in this file use.
std::string controlText(const std::string& file, const std::string& section, const std::string& key) {
  return ReadDefinitionValue(file, section, key, kControlTextChars);
}

// Works on its own copy, so the caller's string keeps its underscores: "Ein_Aus" comes back as
// "Ein Aus".
std::string blanks(std::string s) {
  std::replace(s.begin(), s.end(), '_', ' ');
  return s;
}
}  // namespace

// 0 or 18; emptyStyle tells an empty Styl value apart.
int CFensterliste::ReadStyle(const std::string& file, const std::string& section, StyleTable table,
                             ControlEintrag& control, bool& emptyStyle) {
  const std::string style = controlText(file, section, "Styl");
  emptyStyle = style.empty();
  control.style = 0;
  control.exStyle = 0;
  int err = ParseStyle(table, style, control.style);
  // Added after parsing, so every control carries WS_CHILD, even when Styl was empty or not
  // understood.
  control.style |= Style::WS_CHILD;
  const std::string ex = controlText(file, section, "ExStyl");
  // ExStyl is optional: an absent key leaves exStyle at 0. It is not parsed after a bad Styl, so
  // the first error is the one returned.
  if (!err && ex != kAbsent) err = ParseStyle(ExtendedStyles(), ex, control.exStyle);
  return err;
}

int CFensterliste::ReadEditControl(const std::string& file, const std::string& section,
                                   ControlEintrag& control) {
  bool empty = false;
  const int styleErr = ReadStyle(file, section, EditStyles(), control, empty);
  // Tested before styleErr so that an empty style gets its own code, whatever ParseStyle returned
  // for it.
  if (empty) return MaskResult::kEditStyleEmpty;
  if (styleErr) return styleErr;
  // An edit field needs a known parameter. The lookup uses the param and panel that ReadCommonKeys
  // stored before this reader was called.
  if (!FindParamDef(control.param, control.panel, panelCount_, tables_)) return MaskResult::kEditParameter;
  return ReadEvents(file, section, EditEvents(), control);
}

int CFensterliste::ReadStaticControl(const std::string& file, const std::string& section,
                                     ControlEintrag& control) {
  bool empty = false;
  const int styleErr = ReadStyle(file, section, StaticStyles(), control, empty);
  const std::string text = controlText(file, section, "Text");
  // All three failures share the one code kStatic, and the control is left without text,
  // definition or events.
  if (empty || styleErr || text.empty()) {
    control.text.clear();
    control.definition.clear();
    control.events.clear();
    return MaskResult::kStatic;
  }
  control.definition = text;
  control.text = ResolveText(text, true, true);
  return MaskResult::kOk;
}

int CFensterliste::ReadBitmapControl(const std::string& file, const std::string& section,
                                     ControlEintrag& control) {
  bool empty = false;
  const int styleErr = ReadStyle(file, section, BitmapStyles(), control, empty);
  if (empty) return MaskResult::kBitmapStyleEmpty;
  if (styleErr) return styleErr;
  const std::string text = controlText(file, section, "Text");
  if (text.empty()) return MaskResult::kBitmapTextEmpty;
  control.definition = text;
  control.text = ResolveText(text, false, false);
  // Running out of memory ends the compile with a result code, whereas a picture that merely
  // cannot be read leaves kOk here.
  try {
    LoadPicture(control);
  } catch (const std::bad_alloc&) {
    return MaskResult::kPictureMemory;
  }
  return MaskResult::kOk;
}

// A picture that cannot be read is reported and left empty; the compile goes on.
void CFensterliste::LoadPicture(ControlEintrag& control) {
  // Created before anything can fail, so a bitmap control that gets this far has a picture object,
  // if only an empty one, for WriteWindow to collect.
  control.picture = std::make_unique<CImageBuf>();
  // A name that leads out of the folder gives no path; the file is then not opened, and the case
  // is reported as kCannotOpen.
  const auto path = platform::fs::confine(folder_, control.text);
  const std::string shown = path ? *path : folder_ + control.text;
  if (path) control.picture->ReadFile(*path);
  const int status = path ? control.picture->GetStatus() : PictureStatus::kCannotOpen;
  if (status == PictureStatus::kOk) return;
  // Drops whatever a failed read left behind. The status was fetched before this, so the message
  // below still gives the reason for the failure.
  control.picture->Clear();
  using project::model::Message;
  // The reason follows the message, so that the author knows what to mend.
  project::model::showMessage(Message()
                                  .text(TextId::kPictureCaption)
                                  .literal(": ")
                                  .text(TextId::kPictureNotLoaded, {shown})
                                  .literal("\r\n" + GetImageErrorText(status)));
}

// Does not stop at a fault as the edit and bitmap readers do: text, check conditions and events
// are all read, and the last error wins. With both Styl and Text empty the result is
// kButtonTextEmpty, unless the conditions or events fail as well.
int CFensterliste::ReadButtonControl(const std::string& file, const std::string& section,
                                     ControlEintrag& control) {
  bool empty = false;
  int err = ReadStyle(file, section, ButtonStyles(), control, empty);
  if (empty) err = MaskResult::kButtonStyleEmpty;
  const std::string text = controlText(file, section, "Text");
  if (text.empty()) {
    err = MaskResult::kButtonTextEmpty;
  } else {
    control.definition = text;
    control.text = ResolveText(text, false, false);
  }
  if (const int c = ReadConditionList(file, section, "AnBB", "BeB", control.check)) err = c;
  if (const int e = ReadEvents(file, section, ButtonEvents(), control)) err = e;
  return err;
}

int CFensterliste::ReadComboControl(const std::string& file, const std::string& section,
                                    ControlEintrag& control) {
  bool empty = false;
  // An empty or unknown style refuses the combo box as it does every other kind.
  if (const int styleErr = ReadStyle(file, section, ComboStyles(), control, empty)) return styleErr;
  int type = 0;
  // A non-zero result means the parameter's type could not be found. The type is needed before the
  // entries, as it decides how their values are stored.
  if (GetParamTypeByNumber(control.param, control.panel, panelCount_, tables_, type))
    return MaskResult::kNoDefinition;
  // A negative count becomes 0, which gives a combo box without entries and no error; a count
  // above kMaxCount is cut down to it.
  const long count =
      std::clamp<long>(platform::text::toLong(controlText(file, section, "AnzE")), 0, kMaxCount);
  for (int i = 1; i <= count; ++i)
    if (const int err = ReadComboEntry(file, section, i, type, control)) return err;
  return ReadEvents(file, section, ComboEvents(), control);
}

// Splits a line into a value and a text. With type 1, "1 Ein_Aus" gives the number 1.0, the
// definition "Ein_Aus" and a text looked up from that definition.
int CFensterliste::ReadComboEntry(const std::string& file, const std::string& section, int i, int type,
                                  ControlEintrag& control) {
  const std::string line = controlText(file, section, "Ele" + std::to_string(i));
  // Appended before the checks, so a refused entry remains the last one in control.combo.
  ComboEintrag& entry = control.combo.emplace_back();
  std::string_view rest;
  const std::string first = ExtractWord(line, rest);
  std::string_view tail;
  const std::string word = ExtractWord(rest, tail);
  // Both words are required. The second is used only for this test; the stored definition is cut
  // from the raw line further down.
  if (first.empty() || word.empty()) return MaskResult::kComboEntry;
  if (type == 1) {
    double v = 0;
    // With type 1 the first word must scan as a number; for other types it is kept as a string,
    // even if it looks like a number.
    if (!platform::text::scanDouble(first, v)) return MaskResult::kComboEntry;
    entry.value.SetDouble(v);
  } else {
    entry.value.SetString(first);
  }
  // The definition text is the word as written; ExtractWord turned its '_' into blanks.
  std::string_view afterValue;
  // Called again only for the position after the value; the word it returns is ignored.
  ExtractWord(line, afterValue);
  std::size_t start = 0;
  while (start < afterValue.size() && (afterValue[start] == ' ' || afterValue[start] == '\t')) ++start;
  const std::size_t end = afterValue.find_first_of(" \t", start);
  // Takes the text up to the next blank or tab, or to the end of the line when there is none, so
  // "1 Ein_Aus alt" still gives "Ein_Aus".
  entry.definition = std::string(afterValue.substr(start, end == std::string_view::npos ? end : end - start));
  entry.text = ComboText(entry.definition);
  // Checked last, because it needs the converted value; a non-zero result refuses the entry and
  // with it the control.
  if (CheckValue(control.param, control.panel, entry.value)) return MaskResult::kComboValue;
  return MaskResult::kOk;
}

// The lookup uses the definition with its underscores, and blanks replace them only in the result.
// Without a text table, or when the lookup gives an empty text, the definition itself is shown.
// ReadControl calls this too, so compiled and binary lists build their combo texts alike.
std::string CFensterliste::ComboText(const std::string& definition) const {
  const std::string found = texts_ ? texts_->LookupReference(definition) : std::string();
  return blanks(found.empty() ? definition : found);
}

}  // namespace masks
