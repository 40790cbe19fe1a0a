/*
 * Keeps the state of a dialog that edits a list of references to catalogue entries, and turns user
 * actions into changes of that state, the caller's list and the owner's stored texts. Catalogue
 * entry, option and index together form a key, which finds the stored text to show and, when
 * applied, the list line to add or update. Start comes first, as it checks the list against the
 * catalogue. Applying validates before it touches the list. Two flags, for input not yet applied
 * and for a changed list, decide whether OK and Cancel ask a question.
 */
#include "masks/core/ParaListeModel.h"

#include <algorithm>

#include "masks/core/DiagConstants.h"
#include "masks/core/DiagFields.h"
#include "platform/text/Text.h"
#include "project/model/Messages.h"

namespace masks::diag {

using project::model::Message;

namespace {
// Positions in the label fields of the edits that the input checks name in their messages.
enum LabelIndex { kLabelIndex = 1, kLabelDigits = 6, kLabelDecimals = 7 };

Message inputMessage() {
  Message m;
  m.icon = project::model::MessageIcon::Warning;
  return m;
}
}  // namespace

ParaListeModel::ParaListeModel(CParaListeDlg& owner, ParamListe& list) : x_owner(owner), x_list(list) {}

bool ParaListeModel::Start() {
  const auto& cat = x_owner.Catalogue();
  bool ok = !cat.empty();
  for (const AufzeichnungsKanalDef& r : x_list.refs) {
    if (findCatalogueEntry(cat, r.identifier, r.axis, r.number) < 0) ok = false;
  }
  if (!ok) {
    project::model::showMessage(Message{}.text(DiagText::kCatalogueProblem).literal(Labels().caption));
    return false;
  }
  // The list line is selected second so that its own entry, option and texts replace the catalogue
  // defaults. The flags are cleared last because SelectCatalogue sets x_modified.
  SelectCatalogue(0);
  if (!x_list.empty()) SelectListLine(0);
  x_modified = false;
  x_listChanged = false;
  return true;
}

std::vector<std::string> ParaListeModel::CatalogueLines() const {
  std::vector<std::string> out;
  for (const BusObjektDef& e : x_owner.Catalogue()) out.push_back(e.name);
  return out;
}

std::vector<std::string> ParaListeModel::ListLines() const {
  std::vector<std::string> out;
  const auto& cat = x_owner.Catalogue();
  for (const AufzeichnungsKanalDef& r : x_list.refs) {
    const int at = findCatalogueEntry(cat, r.identifier, r.axis, r.number);
    // An unknown reference still gets a line, so that line numbers stay equal to list indices.
    out.push_back(at < 0 ? std::string("?") : catalogueName(cat[static_cast<std::size_t>(at)], r));
  }
  return out;
}

std::vector<std::string> ParaListeModel::OptionLines() const {
  std::vector<std::string> out;
  if (const BusObjektDef* e = SelectedEntry()) {
    for (const BusObjektOption& o : e->options) out.push_back(o.text);
  }
  return out;
}

// Null stands for no selection, be it an index of -1 or one past the end; the Shows methods and
// SelectionKey rely on that.
const BusObjektDef* ParaListeModel::SelectedEntry() const {
  const auto& cat = x_owner.Catalogue();
  if (x_catalogue < 0 || static_cast<std::size_t>(x_catalogue) >= cat.size()) return nullptr;
  return &cat[static_cast<std::size_t>(x_catalogue)];
}

bool ParaListeModel::ShowsIndex() const { return SelectedEntry() && SelectedEntry()->isArray; }
bool ParaListeModel::ShowsOption() const { return SelectedEntry() && !SelectedEntry()->options.empty(); }
bool ParaListeModel::ShowsUnit() const { return SelectedEntry() && SelectedEntry()->secondText.has_value(); }
bool ParaListeModel::ShowsDigits() const {
  return SelectedEntry() && SelectedEntry()->maxDigits != kNoDigits;
}
bool ParaListeModel::ShowsDecimals() const {
  return SelectedEntry() && SelectedEntry()->maxDecimals != kNoDigits;
}

// Resets the edits to the entry's defaults: the first option if there is one, and the largest
// digits and decimals allowed. Index and option must be set before ShowStoredText, since both go
// into the key it looks up. An index outside the catalogue leaves the edits empty.
void ParaListeModel::SelectCatalogue(int i) {
  x_catalogue = i;
  const BusObjektDef* e = SelectedEntry();
  name.clear();
  index.clear();
  unit.clear();
  x_option = e && !e->options.empty() ? 0 : -1;
  digits = e && e->maxDigits != kNoDigits ? std::to_string(e->maxDigits) : std::string();
  decimals = e && e->maxDecimals != kNoDigits ? std::to_string(e->maxDecimals) : std::string();
  ShowStoredText();
  x_modified = true;
}

// An index outside the entry's options is not refused here; SelectionKey then gives no key and the
// texts become empty.
void ParaListeModel::SelectOption(int i) {
  x_option = i;
  ShowStoredText();
  x_modified = true;
}

// Leaves x_modified alone; EditChanged is the call that marks typed input as modified.
void ParaListeModel::IndexEdited(const std::string& text) {
  index = text;
  ShowStoredText();
}

// Each stage can replace the number of the one before: low for a plain entry, then the option's
// number together with its axis, then base plus index for an array. With base 1000 and a range of
// 1 to 5, index 3 gives 1003 and index 6 gives no key. On false the key may be partly filled and
// must not be used. The controller is left for the caller to set.
bool ParaListeModel::SelectionKey(AufzeichnungsKanalDef& key) const {
  const BusObjektDef* e = SelectedEntry();
  if (!e) return false;
  key.identifier = e->identifier;
  key.axis = -1;
  std::int64_t number = e->low;
  if (!e->options.empty()) {
    if (x_option < 0 || static_cast<std::size_t>(x_option) >= e->options.size()) return false;
    key.axis = static_cast<std::int8_t>(e->options[static_cast<std::size_t>(x_option)].value);
    number = e->options[static_cast<std::size_t>(x_option)].number;
  }
  if (e->isArray) {
    long i = 0;
    if (!parseWholeInt(index, i) || i < e->low || i > e->high) return false;
    number = static_cast<std::int64_t>(e->base) + i;
  }
  key.number = static_cast<std::uint32_t>(number);
  return true;
}

// Without a key or a stored text both edits are emptied, so that the texts of the previous
// selection do not remain.
void ParaListeModel::ShowStoredText() {
  AufzeichnungsKanalDef key;
  const DgTextEintrag* t = SelectionKey(key) ? x_owner.FindText(key) : nullptr;
  name = t ? t->text : std::string();
  unit = t && t->unit ? *t->unit : std::string();
}

// Loads a list line into the edits without touching x_modified. A line out of range, or a
// reference that is not in the catalogue, leaves the whole selection as it was.
void ParaListeModel::SelectListLine(int line) {
  if (line < 0 || static_cast<std::size_t>(line) >= x_list.size()) return;
  const AufzeichnungsKanalDef& r = x_list.refs[static_cast<std::size_t>(line)];
  const ParaBeschreibung& d = x_list.descs[static_cast<std::size_t>(line)];
  const auto& cat = x_owner.Catalogue();
  const int at = findCatalogueEntry(cat, r.identifier, r.axis, r.number);
  if (at < 0) return;
  x_line = line;
  x_catalogue = at;
  const BusObjektDef& e = cat[static_cast<std::size_t>(at)];
  // Reverses the sum in SelectionKey: with base 1000, number 1003 shows index 3.
  index = e.isArray ? std::to_string(static_cast<std::int64_t>(r.number) - e.base) : std::string();
  // The option is found by its axis; it stays -1 when none matches, and the first one wins when
  // several do.
  x_option = -1;
  for (std::size_t j = 0; j < e.options.size(); ++j) {
    if (e.options[j].value == r.axis) {
      x_option = static_cast<int>(j);
      break;
    }
  }
  name = d.name.value_or("");
  unit = d.unit.value_or("");
  // kNoDigits marks a value that does not apply and is shown as an empty edit, not as a number.
  digits = d.digits == kNoDigits ? std::string() : std::to_string(d.digits);
  decimals = d.decimals == kNoDigits ? std::string() : std::to_string(d.decimals);
}

// Returns 0 for a whole number from low to high, both included, and otherwise the given control id
// after a message with the field's label. The id must therefore not be 0.
int ParaListeModel::CheckRange(const std::string& text, int labelIndex, long low, long high, int control,
                               long& value) {
  const std::string& label = Labels().fields[labelIndex];
  if (!parseWholeInt(text, value)) {
    project::model::showMessage(
        inputMessage().text(DiagText::kBadNumberHead).literal(label).text(DiagText::kBadNumberTail));
    return control;
  }
  if (value >= low && value <= high) return 0;
  project::model::showMessage(inputMessage()
                                  .text(DiagText::kBadNumberHead)
                                  .literal(label)
                                  .text(DiagText::kOutOfRange)
                                  .literal("\n")
                                  .text(DiagText::kRangeLow)
                                  .literal(std::to_string(low) + "\n")
                                  .text(DiagText::kRangeHigh)
                                  .literal(std::to_string(high)));
  return control;
}

// Stops at the first failure, so at most one message appears, and skips the fields that the
// selected entry does not have.
int ParaListeModel::ValidateInput() {
  const BusObjektDef* e = SelectedEntry();
  if (!e) return 0;
  long v = 0, dig = 0, dec = 0;
  if (e->isArray) {
    if (int c = CheckRange(index, kLabelIndex, e->low, e->high, DiagDialog::kListIndex, v)) return c;
  }
  if (e->maxDigits != kNoDigits) {
    if (int c = CheckRange(digits, kLabelDigits, 0, e->maxDigits, DiagDialog::kListDigits, dig)) return c;
  }
  if (e->maxDecimals == kNoDigits) return 0;
  if (int c = CheckRange(decimals, kLabelDecimals, 0, e->maxDecimals, DiagDialog::kListDecimals, dec))
    return c;
  // The digits must not be fewer than the decimals: 4 and 4 pass, 3 digits with 4 decimals are
  // refused.
  if (e->maxDigits == kNoDigits || dig >= dec) return 0;
  project::model::showMessage(inputMessage()
                                  .text(DiagText::kDigitsBelowDecimals)
                                  .literal("\n" + Labels().fields[kLabelDigits] + " = " +
                                           std::to_string(dig) + "\n" + Labels().fields[kLabelDecimals] +
                                           " = " + std::to_string(dec)));
  return DiagDialog::kListDigits;
}

// Expects input that passed ValidateInput, since the digits and decimals are converted and
// narrowed to a byte without a check. An empty name or unit falls back to the catalogue's text.
// The name is set in either case, which lets ApplyEntry dereference it.
void ParaListeModel::FillDescription(const BusObjektDef& e, const AufzeichnungsKanalDef& key,
                                     ParaBeschreibung& d) const {
  d.name = name.empty() ? catalogueName(e, key) : platform::text::cut(name, kTextChars);
  d.unit.reset();
  if (e.secondText) d.unit = unit.empty() ? *e.secondText : platform::text::cut(unit, kTextChars);
  d.digits = e.maxDigits == kNoDigits ? kNoDigits : static_cast<std::uint8_t>(platform::text::toLong(digits));
  d.decimals =
      e.maxDecimals == kNoDigits ? kNoDigits : static_cast<std::uint8_t>(platform::text::toLong(decimals));
  d.writable = e.writable;
  d.colour = e.colour;
}

// Updates the list line with the same key or appends a new one. All refusals come before the first
// change, so a failed call leaves the list as it was.
int ParaListeModel::ApplyEntry() {
  const BusObjektDef* e = SelectedEntry();
  if (!e) return ApplyResult::kNoSelection;
  AufzeichnungsKanalDef key;
  if (ValidateInput() != 0 || !SelectionKey(key)) return ApplyResult::kInvalid;
  key.controller = Context().controller;
  const auto it = std::find_if(x_list.refs.begin(), x_list.refs.end(),
                               [&](const AufzeichnungsKanalDef& r) { return sameKey(r, key); });
  std::size_t at = static_cast<std::size_t>(it - x_list.refs.begin());
  const bool isNew = it == x_list.refs.end();
  if (isNew) {
    // The lower limit counts: maxEntries can tighten kMaxListEntries but not raise it. Updating a
    // line is still possible when the list is full.
    const std::size_t limit =
        std::min<std::size_t>(static_cast<std::size_t>(Labels().maxEntries), kMaxListEntries);
    if (x_list.size() >= limit) {
      project::model::showMessage(inputMessage().text(DiagText::kListFull).literal(std::to_string(limit)));
      return ApplyResult::kListFull;
    }
    x_list.append(key, ParaBeschreibung{});
    at = x_list.size() - 1;
  } else {
    // Measured sizes go; the places on the screen stay.
    ParaBeschreibung& d = x_list.descs[at];
    for (LayoutValue v : {kNameW, kNameH, kValueW, kValueH, kUnitW, kUnitH}) d.at(v) = kUnset;
  }
  // Taken by index only now, so that it does not depend on where append puts the descriptions.
  ParaBeschreibung& d = x_list.descs[at];
  FillDescription(*e, key, d);
  // A new line adds a text use, which RemoveEntry releases again; an update adds none, so that
  // adding and releasing stay in balance.
  if (isNew)
    x_owner.AddTextUse(key, *d.name, d.unit);
  else
    x_owner.UpdateText(key, *d.name, d.unit);
  // Selecting the line again shows what was really stored, such as a catalogue name in place of an
  // empty edit.
  SelectListLine(static_cast<int>(at));
  x_modified = false;
  x_listChanged = true;
  return ApplyResult::kOk;
}

void ParaListeModel::RemoveEntry() {
  if (x_line < 0 || static_cast<std::size_t>(x_line) >= x_list.size()) return;
  // The text must be released first, while the reference that identifies it is still in the list.
  x_owner.ReleaseText(x_list.refs[static_cast<std::size_t>(x_line)]);
  x_list.removeAt(static_cast<std::size_t>(x_line));
  x_line = -1;
  // Selecting the same catalogue entry again replaces the removed line's texts by the defaults. It
  // also sets x_modified, so OK will ask.
  const int keep = x_catalogue;
  SelectCatalogue(keep);
  x_listChanged = true;
}

// No closes without the pending input, but entries applied earlier stay in the list. Cancel, or an
// entry that cannot be applied, keeps the dialog open.
CloseAnswer ParaListeModel::OnOk() {
  if (!x_modified) return CloseAnswer::Ok;
  Message q;
  q.text(DiagText::kApplyQuestion);
  q.buttons = project::model::MessageButtons::YesNoCancel;
  q.icon = project::model::MessageIcon::Question;
  const int answer = project::model::showMessage(q);
  if (answer == project::model::kAnswerNo) return CloseAnswer::Ok;
  if (answer != project::model::kAnswerYes) return CloseAnswer::Stay;
  return ApplyEntry() == ApplyResult::kOk ? CloseAnswer::Ok : CloseAnswer::Stay;
}

// The list was changed in place and nothing is undone here: the answer only tells the caller
// whether to keep it.
CloseAnswer ParaListeModel::OnCancel() {
  if (!x_listChanged) return CloseAnswer::Cancel;
  Message q;
  q.text(DiagText::kKeepQuestion);
  q.buttons = project::model::MessageButtons::YesNoCancel;
  q.icon = project::model::MessageIcon::Question;
  const int answer = project::model::showMessage(q);
  if (answer == project::model::kAnswerYes) return CloseAnswer::Ok;
  if (answer == project::model::kAnswerNo) return CloseAnswer::Cancel;
  return CloseAnswer::Stay;
}

}  // namespace masks::diag
