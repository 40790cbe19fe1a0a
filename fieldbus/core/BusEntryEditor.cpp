/*
 * Applies what the user picked in the entry dialog to a block, whose entries live in two parallel
 * lists: position k in both describes the same entry. `ApplyEntry` checks the typed fields, builds
 * the stored reference, then either updates the same entry in the block or inserts a new one if
 * length and count allow. Inserting and removing change both lists at the same position. The lists
 * belong to the caller and are changed in place; refusals are shown as warnings and returned as a
 * code.
 */
#include "fieldbus/core/BusEntryEditor.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "fieldbus/core/FieldbusConstants.h"
#include "platform/text/Text.h"
#include "project/model/Messages.h"

namespace fieldbus {

using project::model::Message;
using project::model::showMessage;

namespace {

// The same three blanks that `DisplayName` uses, so a name built here looks like one built on
// loading.
constexpr const char* kGap = "   ";

// The number of a text that passed IsDecimalNumber; false when it does not
// fit a long.
bool toNumber(const std::string& text, long& value) {
  // `strtol` sets errno on overflow but does not clear it on success, so an old ERANGE would
  // otherwise be taken for a failure.
  errno = 0;
  value = std::strtol(text.c_str(), nullptr, 10);
  return errno != ERANGE;
}

void markUnused(BusParamDesc& d, bool all) {
  // The picker marks value fields 3 to 6 and 9 to 10 of an updated entry.
  for (std::size_t i = 0; i < kValueFields; ++i)
    if (all || (i >= 2 && i <= 5) || i >= 8) d.valueFields[i] = kUnusedValueField;
}

std::string itemText(const BusObjektDef& o, const BusParamRef& ref) {
  std::string text = DisplayName(o, ref);
  // The bound is read as a signed byte, so one of 0x80 or above counts as negative and gets no
  // suffix.
  if (o.axisBound != kNoAxisBound && static_cast<std::int8_t>(o.axisBound) >= 0)
    text += AxisSuffix(static_cast<std::int8_t>(o.axisBound));
  return text;
}

}  // namespace

// Looks at the form only: "+5" and "-12" pass; an empty text, " 5" and "1.5" do not. Whether the
// number is too big is left to `toNumber`.
int IsDecimalNumber(const std::string& text) {
  const std::size_t digitsAt = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  // A sign alone holds no number.
  if (text.size() == digitsAt) return EntryResult::kNotANumber;
  for (std::size_t i = digitsAt; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return EntryResult::kNotANumber;
  return EntryResult::kOk;
}

// Keeps references, so both the lists and the definition must outlive the editor.
BusEntryEditor::BusEntryEditor(BlockLists& lists, const BusDefinition& definition)
    : x_lists(lists), x_definition(definition) {}

int BusEntryEditor::ObjectOfEntry(std::size_t k) const {
  if (k >= x_lists.refs.size() || k >= x_lists.descs.size()) return -1;
  return FindObject(x_definition.objects, x_lists.refs[k], x_lists.descs[k].length);
}

// Stops at the first entry without an object. `items` then holds the texts before it, so on false
// the list is not complete.
bool BusEntryEditor::EntryItems(std::vector<std::string>& items) const {
  items.clear();
  for (std::size_t k = 0; k < x_lists.refs.size() && k < x_lists.descs.size(); ++k) {
    const int found = ObjectOfEntry(k);
    if (found < 0) return false;
    items.push_back(itemText(x_definition.objects[static_cast<std::size_t>(found)], x_lists.refs[k]));
  }
  return true;
}

// Hands back the code it was given, so a check can show the message and return in one statement.
// The limits are used only for the range message; for text that is no number the callers pass 0.
int BusEntryEditor::FieldError(int code, const std::string& label, long low, long high) const {
  Message m;
  m.icon = project::model::MessageIcon::Warning;
  m.text(BmText::kFieldPrefix).literal(label);
  if (code == EntryResult::kNotANumber) {
    m.text(BmText::kNotANumber);
  } else {
    m.text(BmText::kOutOfRange)
        .literal("\n")
        .text(BmText::kLowest)
        .literal(std::to_string(low))
        .literal("\n");
    m.text(BmText::kHighest).literal(std::to_string(high));
  }
  showMessage(m);
  return code;
}

// Checks the value first and then the axis, and ends at the first error, so at most one message
// appears.
int BusEntryEditor::CheckFields(const BusObjektDef& o, const EntryChoice& choice) const {
  const BusSectionTexts& t = x_definition.texts;
  long value = 0;
  if (o.hasValueRange()) {
    if (IsDecimalNumber(choice.valueText) != 0)
      return FieldError(EntryResult::kNotANumber, t.valueLabel, 0, 0);
    // A number too big for a long fails `toNumber` and is reported as out of range, not as no
    // number.
    if (!toNumber(choice.valueText, value) || value < o.fixedOrMin || value > o.max)
      return FieldError(EntryResult::kOutOfRange, t.valueLabel, o.fixedOrMin, o.max);
  }
  if (o.hasAxis()) {
    if (IsDecimalNumber(choice.axisText) != 0) return FieldError(EntryResult::kNotANumber, t.axisLabel, 0, 0);
    const long bound = static_cast<std::int8_t>(o.axisBound);
    if (!toNumber(choice.axisText, value) || value < 0 || value > bound)
      return FieldError(EntryResult::kOutOfRange, t.axisLabel, 0, bound);
  }
  return EntryResult::kOk;
}

// Compares the full object number, not just its low 16 bits, and the length as well, so entries
// that differ only in length are separate.
int BusEntryEditor::FindBlockEntry(const BusParamRef& ref, std::uint8_t length) const {
  for (std::size_t k = 0; k < x_lists.refs.size() && k < x_lists.descs.size(); ++k) {
    const BusParamRef& r = x_lists.refs[k];
    if (r.objectNumber == ref.objectNumber && r.optionValue == ref.optionValue &&
        r.objectValue == ref.objectValue && x_lists.descs[k].length == length)
      return static_cast<int>(k);
  }
  return -1;
}

int BusEntryEditor::ApplyEntry(const EntryChoice& choice, int& selected) {
  // No object picked: nothing changes, `selected` included, and the result is still kOk.
  if (choice.object < 0 || static_cast<std::size_t>(choice.object) >= x_definition.objects.size())
    return EntryResult::kOk;
  const BusObjektDef& o = x_definition.objects[static_cast<std::size_t>(choice.object)];
  // This and the later refusals return before the lists are changed, so a refused entry leaves the
  // block as it was.
  if (const int check = CheckFields(o, choice); check != EntryResult::kOk) return check;

  // Starts as a plain fixed value without option. An option below replaces the value, and a value
  // range replaces it once more.
  BusParamRef ref{o.number, static_cast<std::uint32_t>(o.fixedOrMin), -1};
  std::string name = o.name;
  if (!o.options.empty()) {
    // The index is forced into the list: -1 for no selection takes the first option, one past the
    // end takes the last.
    const std::size_t at =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(choice.option, 0)), o.options.size() - 1);
    ref.optionValue = static_cast<std::int8_t>(o.options[at].value);
    ref.objectValue = o.options[at].objectValue;
    name += kGap;
    name += o.options[at].text;
  }
  if (o.hasValueRange()) {
    long entered = 0;
    toNumber(choice.valueText, entered);
    name += kGap;
    name += std::to_string(entered);
    // Unsigned, so it wraps the way the matching undoes it: -5 with base 100 is stored as 95, and
    // 95 minus 100 gives -5 again.
    ref.objectValue = static_cast<std::uint32_t>(entered) + o.base;
  }

  // The same entry already in the block is updated in place. Its length is counted already, so the
  // limits below concern new entries only.
  int k = FindBlockEntry(ref, o.length);
  if (k >= 0) {
    BusParamDesc& d = x_lists.descs[static_cast<std::size_t>(k)];
    d.displayName.reset();
    d.secondText.reset();
    markUnused(d, false);
  } else {
    unsigned sum = 0;
    for (const BusParamDesc& d : x_lists.descs) sum += d.length;
    // Reaching the limit is allowed: with 8 allowed and 6 used, a length of 2 fits and 3 does not.
    // A negative limit is raised to 0, since as an unsigned number it would be huge and let
    // everything through.
    if (o.length + sum > static_cast<unsigned>(std::max<int>(x_definition.texts.maxBlockLength, 0))) {
      Message m;
      m.icon = project::model::MessageIcon::Warning;
      m.text(BmText::kBlockTooLong).literal(std::to_string(x_definition.texts.maxBlockLength));
      showMessage(m);
      return EntryResult::kTooLong;
    }
    if (x_lists.refs.size() >= kBusEntries) {
      Message m;
      m.icon = project::model::MessageIcon::Warning;
      showMessage(m.text(BmText::kBlockFull));
      return EntryResult::kBlockFull;
    }
    BusParamDesc d;
    markUnused(d, true);
    // A valid selection gets the new entry in front of it; without one the entry goes to the end.
    k = selected >= 0 && static_cast<std::size_t>(selected) < x_lists.refs.size()
            ? selected
            : static_cast<int>(x_lists.refs.size());
    x_lists.refs.insert(x_lists.refs.begin() + k, ref);
    x_lists.descs.insert(x_lists.descs.begin() + k, d);
  }
  // Fetched again by index, because an insert can move the elements. From here on, new and updated
  // entries are treated alike.
  BusParamDesc& d = x_lists.descs[static_cast<std::size_t>(k)];
  d.secondText.reset();
  d.length = o.length;
  // Stays -1 for an object without an axis, whatever the axis field holds.
  long axis = -1;
  if (o.hasAxis()) toNumber(choice.axisText, axis);
  d.axis = static_cast<std::int8_t>(axis);
  d.displayName = name;
  d.flagA = o.flagA;
  d.flagC = o.flagC;
  selected = k;
  return EntryResult::kOk;
}

// A position outside either list is ignored. Later entries move down by one, so positions kept by
// the caller shift.
void BusEntryEditor::Remove(std::size_t k) {
  if (k >= x_lists.refs.size() || k >= x_lists.descs.size()) return;
  x_lists.refs.erase(x_lists.refs.begin() + static_cast<std::ptrdiff_t>(k));
  x_lists.descs.erase(x_lists.descs.begin() + static_cast<std::ptrdiff_t>(k));
}

}  // namespace fieldbus
