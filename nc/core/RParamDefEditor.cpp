/*
 * Keeps a position in the definition table, turns the definition there into entry texts and writes
 * checked entries back. Typed changes only raise bits in the change mask, and a kind change waits
 * in a rebuilt record beside the table; both last until they are applied or a move drops them.
 * Applying reads, compares, cuts and prints before it stores, so a refusal leaves the table
 * untouched. Open changes have to be settled before moving or adding, as both reload the fields
 * and clear the mask.
 */
#include "nc/core/RParamDefEditor.h"

#include <algorithm>

#include "nc/core/NcRParamTemplate.h"
#include "nc/core/NcSyntaxDefinition.h"
#include "nc/core/RParamDefConstants.h"
#include "platform/text/Text.h"
#include "records/CParamDefTabelle.h"
#include "project/model/Messages.h"

namespace nc {

namespace text = platform::text;
using project::model::Message;
using project::model::MessageButtons;
using project::model::MessageIcon;

namespace {

int ask(int textId, MessageButtons buttons) {
  Message m;
  m.text(textId);
  m.buttons = buttons;
  m.icon = MessageIcon::Question;
  return project::model::showMessage(m);
}

bool switchOn(char c) { return c != '0' && c != '\0'; }

// A switch keeps its character while it stays on ('2' marks more than '1').
char switchChar(bool on, char before) {
  if (!on) return '0';
  return switchOn(before) ? before : '1';
}

std::string printed(const char* numberText) { return text::format("%.15g", text::toDouble(numberText)); }

}  // namespace

// Both arguments are held by reference and must outlive the editor. The fields keep their defaults
// until Start or MoveTo loads a definition.
RParamDefEditor::RParamDefEditor(CParamDefTabelle& table, const NcSyntaxDefinition& syntax)
    : x_table(table), x_syntax(syntax), x_range(RParamNumberRange::Parse(syntax.ncRParamNrBereich)) {}

RParamDefEditor::~RParamDefEditor() = default;

void RParamDefEditor::Start(int startNumber) {
  const auto& keys = x_table.GetKeyList();
  const auto it = std::find(keys.begin(), keys.end(), static_cast<std::uint16_t>(startNumber));
  // The sign is tested apart from the search because -1 converted to a 16-bit key becomes 65535,
  // which could match a real entry.
  MoveTo(startNumber < 0 || it == keys.end() ? 0 : static_cast<int>(it - keys.begin()));
}

int RParamDefEditor::Count() const { return static_cast<int>(x_table.GetKeyList().size()); }

// Looks the record up through the key list on each call, so it follows additions and removals. An
// empty table gives null because position 0 is already past its end.
ParamDefEintrag* RParamDefEditor::Current() const {
  const auto& keys = x_table.GetKeyList();
  if (x_position < 0 || x_position >= static_cast<int>(keys.size())) return nullptr;
  return x_table.Find(keys[static_cast<std::size_t>(x_position)]);
}

// While a kind change is pending, the fields, the string test and the decimals come from the
// rebuilt record; Current still gives the stored one.
const ParamDefEintrag* RParamDefEditor::Shown() const { return x_pending ? x_pending.get() : Current(); }

int RParamDefEditor::CurrentNumber() const {
  const ParamDefEintrag* r = Current();
  return r ? r->paramNumber : -1;
}

bool RParamDefEditor::IsString() const {
  const ParamDefEintrag* r = Shown();
  return r && r->IsString();
}

std::vector<std::string> RParamDefEditor::ListLines() const {
  std::vector<std::string> lines;
  for (std::uint16_t key : x_table.GetKeyList())
    if (const ParamDefEintrag* r = x_table.Find(key))
      lines.push_back(text::format("%3.0d : %s", static_cast<int>(r->paramNumber), r->idText));
  return lines;
}

// Resets first, so without a definition the fields stay at their defaults. The kind is stored as a
// digit character, so '3' gives index 3, and a group stored as "05" shows as "5".
void RParamDefEditor::LoadFields() {
  x_fields = {};
  const ParamDefEintrag* r = Shown();
  x_handMade = r && r->transferMark == '0';
  if (!r) return;
  x_fields.shortText = r->controllerText;
  x_fields.text = r->text;
  x_fields.firstSwitch = switchOn(r->access);
  x_fields.secondSwitch = switchOn(r->extraMark);
  x_fields.group = std::to_string(text::toLong(r->group));
  x_fields.number = std::to_string(r->paramNumber);
  x_fields.kind = r->number - '0';
  x_fields.minimum = printed(r->minText);
  x_fields.maximum = printed(r->maxText);
  x_fields.value = r->IsString() ? GetParamDefValueText(r) : printed(r->value);
}

void RParamDefEditor::MoveTo(int position) {
  // Clamping also serves deletion: with five definitions and the one at position 4 removed, 4
  // becomes 3. An empty table gives 0.
  x_position = std::clamp(position, 0, std::max(0, Count() - 1));
  // The pending record has to go before LoadFields, which would otherwise show it instead of the
  // definition at the new position.
  x_pending.reset();
  x_mask = 0;
  LoadFields();
}

void RParamDefEditor::Discard() { MoveTo(x_position); }

// The entries as numbers: minimum, maximum, value and the group; the first
// entry that does not read stops with its range message.
int RParamDefEditor::ReadEntries(const RParamDefFields& entered, RParamField& failed, double (&numbers)[3],
                                 long& group) {
  if (!ReadWholeNumber(entered.group, group) || group < rparam::kGroupMin || group > rparam::kGroupMax) {
    failed = RParamField::kGroup;
    project::model::showWarning(rparam::Text::kWholeNumberRange, {rparam::kGroupMin, rparam::kGroupMax});
    return rparam::ApplyResult::kBadEntry;
  }
  const std::string* texts[] = {&entered.minimum, &entered.maximum, &entered.value};
  const RParamField fields[] = {RParamField::kMinimum, RParamField::kMaximum, RParamField::kValue};
  const int count = IsString() ? 2 : 3;  // a string's value is its text
  // For a string this zero stays: PrintEntries prints it like the others, and Store returns before
  // writing it.
  numbers[2] = 0;
  for (int i = 0; i < count; ++i) {
    double& v = numbers[i];
    if (ReadRealNumber(*texts[i], v) && v >= rparam::kNumberMin && v <= rparam::kNumberMax) continue;
    failed = fields[i];
    project::model::showWarning(rparam::Text::kNumberRange, {text::format("%.3f", rparam::kNumberMin),
                                                             text::format("%.3f", rparam::kNumberMax)});
    return rparam::ApplyResult::kBadEntry;
  }
  return rparam::ApplyResult::kApplied;
}

// The three numbers cut to the decimals and printed; a text beyond the
// record's 16 characters is refused rather than cut into another number.
int RParamDefEditor::PrintEntries(const double (&numbers)[3], char decimals, std::string (&out)[3],
                                  RParamField& failed) const {
  const RParamField fields[] = {RParamField::kMinimum, RParamField::kMaximum, RParamField::kValue};
  for (int i = 0; i < 3; ++i) {
    // Cutting comes before printing, so the format's rounding cannot raise a digit: 2.349 with two
    // decimals gives 2.34, not 2.35.
    out[i] = PrintNumber(CutToDecimals(numbers[i], DecimalsOf(decimals)), decimals);
    // With nine decimals 2147483.647 prints as 17 characters and is refused; with eight it has 16
    // and fits.
    if (out[i].size() <= rparam::kNumberTextMaxChars) continue;
    failed = fields[i];
    project::model::showWarning(rparam::Text::kNumberTooLong, {out[i]});
    return rparam::ApplyResult::kTooLong;
  }
  return rparam::ApplyResult::kApplied;
}

// With an empty mask it reports success without reading the entries or raising a flag. A refusal
// keeps the mask and any pending kind change, so the entries can be corrected and applied again.
int RParamDefEditor::Apply(const RParamDefFields& entered, RParamField& failed) {
  failed = RParamField::kNone;
  ParamDefEintrag* current = Current();
  if (!current) return rparam::ApplyResult::kNothing;
  if (x_mask == 0) return rparam::ApplyResult::kApplied;
  double numbers[3] = {};
  long group = 0;
  if (const int r = ReadEntries(entered, failed, numbers, group)) return r;
  if (numbers[0] > numbers[1]) {
    failed = RParamField::kMinimum;
    project::model::showWarning(rparam::Text::kMinAboveMax);
    return rparam::ApplyResult::kMinAboveMax;
  }
  if (!IsString() && (numbers[2] < numbers[0] || numbers[2] > numbers[1])) {
    failed = RParamField::kValue;
    project::model::showWarning(rparam::Text::kValueOutside);
    return rparam::ApplyResult::kValueOutside;
  }
  std::string texts[3];
  // Shown, not the stored record: after a kind change the new template's decimals decide how the
  // numbers are cut.
  if (const int r = PrintEntries(numbers, Shown()->decimals, texts, failed)) return r;
  // Compared before Store, which overwrites the stored group.
  if (group != text::toLong(current->group)) x_regroup = true;
  Store(entered, group, texts);
  if (x_mask & rparam::Bit::kValue) x_valuesChanged = true;
  x_anythingChanged = true;
  x_mask = 0;
  LoadFields();
  return rparam::ApplyResult::kApplied;
}

void RParamDefEditor::Store(const RParamDefFields& entered, long group, const std::string (&texts)[3]) {
  ParamDefEintrag& r = *Current();
  // Read before a pending record is copied over this one, so a switch that stays on keeps its own
  // character, such as '2', across a kind change.
  const char access = r.access, extraMark = r.extraMark, transferMark = r.transferMark;
  const std::int32_t number = r.paramNumber;
  if (x_pending) {
    CParamDefTabelle::CopyRecord(r, *x_pending);
    x_pending.reset();
    r.paramNumber = number;  // the table's key stays
  }
  text::copyBounded(r.controllerText, sizeof r.controllerText, entered.shortText);
  text::copyBounded(r.text, sizeof r.text, entered.text);
  r.access = switchChar(entered.firstSwitch, access);
  r.extraMark = switchChar(entered.secondSwitch, extraMark);
  // Hand-made stays '0'; any other mark (compiler-made, left out of the
  // exchange) stays as it was.
  r.transferMark = x_handMade ? '0' : (transferMark == '0' ? '1' : transferMark);
  text::copyBounded(r.group, sizeof r.group, text::format("%2.2ld", group));
  if (entered.kind >= 0) r.number = '0' + entered.kind;
  text::copyBounded(r.minText, sizeof r.minText, texts[0]);
  text::copyBounded(r.maxText, sizeof r.maxText, texts[1]);
  if (r.IsString()) return;  // a string keeps its text and its length in the width character
  text::copyBounded(r.value, sizeof r.value, texts[2]);
  // The longer limit sets the width: "-100.00" and "100.00" have 7 and 6 characters, giving '7'.
  // The value lies between the limits with the same decimals, so it needs no more room.
  r.format = static_cast<unsigned char>(WidthCharacter(std::max(texts[0].size(), texts[1].size())));
}

bool RParamDefEditor::Settle(const RParamDefFields& entered, RParamField& failed) {
  failed = RParamField::kNone;
  if (x_mask == 0) return true;
  // Any answer but Yes counts as No. When Apply refuses, the false result tells the caller to
  // stay, with the changes still open.
  if (ask(rparam::Text::kApplyQuestion, MessageButtons::YesNo) == project::model::kAnswerYes)
    return Apply(entered, failed) == rparam::ApplyResult::kApplied;
  Discard();
  return true;
}

bool RParamDefEditor::ChangeKind(int kind) {
  const ParamDefEintrag* current = Current();
  // Compares with the kind shown, which may itself be pending. Going from stored kind 1 to 2 and
  // back to 1 therefore builds a fresh record from template 1 rather than bringing back the stored
  // one.
  if (!current || kind < 0 || kind == x_fields.kind) return false;
  // Appended in place: GCC 12 at -O3 warns falsely (-Wrestrict) on the sum
  // of two temporary strings.
  std::string name(rparam::kDefaultPrefix);
  name.append(std::to_string(current->paramNumber));
  auto rebuilt = ParamDefFromTemplate(name, RParamTemplateForKind(x_syntax, kind));
  rebuilt->paramNumber = current->paramNumber;
  rebuilt->transferMark = current->transferMark;  // the hand-made mark stays
  rebuilt->number = '0' + kind;
  x_pending = std::move(rebuilt);
  LoadFields();
  // Raised even though no entry was typed, so that Settle asks and Apply does not return early.
  x_mask |= rparam::Bit::kValue;
  return true;
}

int RParamDefEditor::Delete() {
  const ParamDefEintrag* current = Current();
  if (!current) return rparam::DeleteResult::kLast;
  if (ask(rparam::Text::kDeleteQuestion, MessageButtons::OkCancel) != project::model::kAnswerOk)
    return rparam::DeleteResult::kKept;
  x_table.Remove(current->paramNumber, nullptr);
  x_regroup = true;
  x_anythingChanged = true;
  MoveTo(x_position);
  return Empty() ? rparam::DeleteResult::kLast : rparam::DeleteResult::kDeleted;
}

// A missing range and a number outside it are returned without a message; the two later refusals
// show their own.
int RParamDefEditor::New(long number) {
  if (!x_range.valid) return rparam::NewResult::kNoRange;
  if (!x_range.Contains(number)) return rparam::NewResult::kOutside;
  const auto n = static_cast<std::int32_t>(number);
  if (x_table.Find(n) != nullptr) {
    project::model::showWarning(rparam::Text::kNumberExists, {number});
    return rparam::NewResult::kExists;
  }
  const int position = x_table.Add(nullptr, n, nullptr);
  ParamDefEintrag* added = position < 0 ? nullptr : x_table.Find(n);
  if (!added) {
    project::model::showWarning(rparam::Text::kNotAdded);
    return rparam::NewResult::kAddFailed;
  }
  const std::string name = x_range.NameFor(number);
  text::copyBounded(added->idText, sizeof added->idText, name);
  // Named before MoveTo, so the fields loaded there already show the name.
  text::copyBounded(added->text, sizeof added->text, name);
  x_regroup = true;
  x_anythingChanged = true;
  MoveTo(position);
  return rparam::NewResult::kAdded;
}

}  // namespace nc
