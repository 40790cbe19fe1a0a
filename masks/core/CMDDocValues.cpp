// The document's values: reading and changing them with their change marks.
#include <cstring>

#include "masks/core/CMDDoc.h"
#include "masks/core/MDocConstants.h"
#include "masks/core/MaskValueText.h"
#include "masks/core/ParamDefLookup.h"
#include "platform/text/Text.h"

namespace masks {

namespace {

// Finds parameters by number and panel and converts between the texts in their records and typed
// values. The getters return 0, or kNoDefinition with their output untouched. Of the three
// setters, SetValue takes typed values from a view, SetValueFromText takes texts, and
// SetDisplayValueFromText takes texts for display-only parameters. All three refuse before storing
// anything and treat an equal value as success without marks. After a real change the first two
// mark record, panel and document, and the two text setters raise refresh_ for the caller to act
// on.
double numberOf(const char* text) { return platform::text::toDouble(text); }
bool isDisplayOnly(const ParamDefEintrag& r) { return r.access == '2'; }
// The count is kept as a digit character: '3' gives 3, and anything that is not a digit gives 0.
int decimalsOf(const ParamDefEintrag& r) {
  return r.decimals >= '0' && r.decimals <= '9' ? r.decimals - '0' : 0;
}

// Stores a number text or string; false (and nothing stored) when it does
// not fit the record's field: a value is refused, never cut.
bool storeText(ParamDefEintrag& r, const std::string& text) {
  if (r.IsString()) {
    if (static_cast<int>(text.size()) > r.stringValue.GetCapacity()) return false;
    r.stringValue.SetText(text.c_str());
    return true;
  }
  if (text.size() > kValueTextChars) return false;
  platform::text::copyBounded(r.value, sizeof r.value, text);
  return true;
}

}  // namespace

// The pointer leads into the document's tables, so it must not be kept across LoadLimitedTables,
// which replaces them.
ParamDefEintrag* CMDDoc::FindParamDef(int number, int panel) {
  if (panel < 0 || panel >= panelCount_ || tables_.empty()) return nullptr;
  return tables_[static_cast<std::size_t>(panel)].Find(number);
}

const ParamDefEintrag* CMDDoc::FindParamDef(int number, int panel) const {
  // The namespace is needed because the member of the same name hides the free function.
  return masks::FindParamDef(number, panel, static_cast<int>(tables_.size()), tables_.data());
}

// The record's kind decides the type of the result: string parameters give a text, all others a
// number parsed from the stored text.
int CMDDoc::GetValue(int number, int panel, CVariant& value) const {
  const ParamDefEintrag* r = FindParamDef(number, panel);
  if (!r) return ValueResult::kNoDefinition;
  value = r->IsString() ? CVariant::text(r->stringValue.GetText()) : CVariant::number(numberOf(r->value));
  return 0;
}

int CMDDoc::GetValueText(int number, int panel, std::string& text) const {
  const ParamDefEintrag* r = FindParamDef(number, panel);
  if (!r) return ValueResult::kNoDefinition;
  text = GetParamDefValueText(r);
  return 0;
}

int CMDDoc::GetParamTexts(int number, int panel, std::string& description, std::string& value,
                          std::string& unit) const {
  const ParamDefEintrag* r = FindParamDef(number, panel);
  if (!r) return ValueResult::kNoDefinition;
  description = r->text;
  value = GetParamDefValueText(r);
  unit = r->shortText;
  return 0;
}

int CMDDoc::GetDecimals(int number, int panel, int& decimals) const {
  const ParamDefEintrag* r = FindParamDef(number, panel);
  if (!r) return ValueResult::kNoDefinition;
  decimals = decimalsOf(*r);
  return 0;
}

int CMDDoc::GetLimits(int number, int panel, double& minimum, double& maximum) const {
  const ParamDefEintrag* r = FindParamDef(number, panel);
  if (!r) return ValueResult::kNoDefinition;
  minimum = numberOf(r->minText);
  maximum = numberOf(r->maxText);
  return 0;
}

// For strings the format field is the width itself. For numbers it is a hexadecimal digit
// character: '8' gives 8 and 'C' gives 12. Other characters, lower-case letters included, give 0.
int CMDDoc::GetWidth(int number, int panel, int& width) const {
  const ParamDefEintrag* r = FindParamDef(number, panel);
  if (!r) return ValueResult::kNoDefinition;
  if (r->IsString()) {
    width = r->format;
    return 0;
  }
  const char c = static_cast<char>(r->format);
  width = c >= '0' && c <= '9' ? c - '0' : (c >= 'A' && c <= 'F' ? c - 'A' + 10 : 0);
  return 0;
}

// Looks in the tables passed in, such as the ones LoadPanelTables has read from disk. If nothing
// is found, the text keeps what the caller put there.
int CMDDoc::GetTableValueText(const std::vector<CParamDefTabelle>& tables, int number, int panel,
                              std::string& text) const {
  if (panel < 0 || panel >= panelCount_ || static_cast<std::size_t>(panel) >= tables.size())
    return ValueResult::kNoDefinition;
  const ParamDefEintrag* r = tables[static_cast<std::size_t>(panel)].Find(number);
  if (!r) return ValueResult::kNoDefinition;
  text = GetParamDefValueText(r);
  return 0;
}

int CMDDoc::SetValue(CMDvw* view, int number, int panel, const CVariant& value) {
  ParamDefEintrag* r = FindParamDef(number, panel);
  if (!r) return ValueResult::kNoDefinition;
  if (isDisplayOnly(*r)) return ValueResult::kDisplayOnly;
  const CVariant::Type wanted = r->IsString() ? CVariant::kString : CVariant::kNumber;
  // Types are not converted: a number for a string parameter, or the reverse, is refused.
  if (value.GetType() != wanted) return ValueResult::kTypeMismatch;
  bool stored = false;
  if (r->IsString()) {
    const std::string s = value.GetString();
    if (s != r->stringValue.GetText()) {
      if (!storeText(*r, s)) return ValueResult::kOutOfRange;
      stored = true;
    }
  } else {
    const double v = value.GetDouble();
    // Both limits belong to the range: with limits 0 and 10, 10 is accepted and 10.5 refused.
    if (v < numberOf(r->minText) || v > numberOf(r->maxText)) return ValueResult::kOutOfRange;
    // Compares numbers, not texts, so 2 against a stored "2.00" counts as unchanged.
    if (v != numberOf(r->value)) {
      if (!storeText(*r, FormatDecimals(v, decimalsOf(*r)))) return ValueResult::kOutOfRange;
      stored = true;
    }
  }
  // An unchanged value ends here, so that entering the same value again does not mark the document
  // as modified.
  if (!stored) return 0;
  r->changed = 1;
  // CollectChangedDefinitions skips a panel without this flag, so the record's own mark would not
  // be enough.
  changedSinceExchange_[static_cast<std::size_t>(panel)] = 1;
  changedSinceSaved_[static_cast<std::size_t>(panel)] = 1;
  MarkWindowChanged(view);
  modified_ = true;
  return 0;
}

// Stores the text as given, without reformatting it to the parameter's decimals. There is no view,
// so no window caption is marked.
int CMDDoc::SetValueFromText(int number, int panel, const std::string& text) {
  ParamDefEintrag* r = FindParamDef(number, panel);
  if (!r) return ValueResult::kNoDefinition;
  if (isDisplayOnly(*r)) return ValueResult::kDisplayOnly;
  if (r->IsString()) {
    if (text == r->stringValue.GetText()) return 0;
  } else {
    const double v = numberOf(text.c_str());
    if (v < numberOf(r->minText) || v > numberOf(r->maxText)) return ValueResult::kOutOfRange;
    // Returns before refresh_ is raised, so an equal value asks for no redraw.
    if (v == numberOf(r->value)) return 0;
  }
  if (!storeText(*r, text)) return ValueResult::kOutOfRange;
  refresh_ = true;
  r->changed = 1;
  changedSinceExchange_[static_cast<std::size_t>(panel)] = 1;
  changedSinceSaved_[static_cast<std::size_t>(panel)] = 1;
  modified_ = true;
  return 0;
}

// Sets no change marks, so a display-only value is not collected for sending and does not make the
// document modified. The limits are not checked either; only the field's size can refuse the text.
int CMDDoc::SetDisplayValueFromText(int number, int panel, const std::string& text) {
  ParamDefEintrag* r = FindParamDef(number, panel);
  if (!r) return ValueResult::kNoDefinition;
  if (!isDisplayOnly(*r)) return ValueResult::kNotDisplayOnly;
  if (r->IsString() ? text == r->stringValue.GetText() : numberOf(text.c_str()) == numberOf(r->value))
    return 0;
  if (!storeText(*r, text)) return ValueResult::kOutOfRange;
  refresh_ = true;
  return 0;
}

}  // namespace masks
