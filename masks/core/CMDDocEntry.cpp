// Taking a typed value into the document, reverting it, and the report of a
// refused value.
#include "masks/core/CMDDoc.h"
#include "masks/core/MDocConstants.h"
#include "masks/core/MDocUi.h"
#include "masks/core/MaskEvents.h"
#include "masks/core/MaskValueText.h"
#include "masks/core/ParamDefLookup.h"
#include "platform/text/Text.h"

namespace masks {

using project::model::filledText;
using project::model::Message;

namespace {

bool isEdit(ControlKind k) {
  return k == ControlKind::Edit || k == ControlKind::HexEdit || k == ControlKind::BinEdit;
}

}  // namespace

// The pointer leads into the window list's own entry, so changes through it last, and it must not
// outlive that list. If an id occurs twice, the first entry wins.
ControlEintrag* CMDDoc::FindControl(CMDvw& view, int id) {
  std::vector<ControlEintrag>* controls = list_ ? list_->GetFensterWert(view.GetWindowNumber()) : nullptr;
  if (!controls) return nullptr;
  for (ControlEintrag& c : *controls)
    if (c.id == id) return &c;
  return nullptr;
}

// Overwrites whatever is typed in the control with the value from the definition table, which is
// how a refused or reverted entry disappears.
void CMDDoc::ShowCurrentValue(CMDvw& view, const ControlEintrag& c) {
  const ParamDefEintrag* r = FindParamDef(c.param, c.panel);
  if (!r) {
    Message m = Message().text(MdText::kNoParamType);
    m.icon = project::model::MessageIcon::Warning;
    project::model::showMessage(m);
    view.SetControlText(c.id, "***");
    return;
  }
  if (r->IsString()) {
    view.SetControlText(c.id, r->stringValue.GetText());
    return;
  }
  std::string shown;
  // decimals is kept as a digit character, so '3' - '0' gives 3 places.
  FormatMaskValue(c.kind, platform::text::toDouble(r->value), r->decimals - '0', shown);
  view.SetControlText(c.id, shown);
}

// On success the control shows the entry in its normal form, trimmed or formatted. On kNotParsed
// the typed text is left untouched, because CommitEdit still reads it for the error report.
int CMDDoc::ParseEntry(CMDvw& view, const ControlEintrag& c, CVariant& value) {
  const std::string entered = view.GetControlText(c.id);
  int type = 0;
  GetParamTypeByNumber(c.param, c.panel, static_cast<int>(tables_.size()), tables_.data(), type);
  if (type == 2) {
    value = CVariant::text(platform::text::trim(entered));
    view.SetControlText(c.id, value.GetString());
  } else {
    double number = 0.0;
    int decimals = 0;
    // Type 2 is text and 1 is a number. Anything else, including the initial 0 if the lookup sets
    // no type, is refused before parsing is tried.
    if (type != 1 || !ParseMaskValue(c.kind, entered, number)) return ValueResult::kNotParsed;
    GetDecimals(c.param, c.panel, decimals);
    // The caller gets the number as parsed; the decimals shape only the text shown in the control.
    value = CVariant::number(number);
    std::string shown;
    FormatMaskValue(c.kind, number, decimals, shown);
    view.SetControlText(c.id, shown);
  }
  view.MoveCaretToEnd(c.id);
  return 0;
}

// The order is parse, check events, then set, so a rejected entry never reaches SetValue. The
// result 0 covers more than success: it is also returned when the control is unknown or unmodified
// and when an event rejects the entry.
int CMDDoc::CommitEdit(CMDvw& view, int id) {
  ControlEintrag* c = FindControl(view, id);
  if (!c || !view.IsControlModified(id)) return 0;
  CVariant value;
  int r = ParseEntry(view, *c, value);
  if (r == 0) {
    // Lets the event checks read other parameters. They see the document's present values, as the
    // new entry has not been set yet.
    const ValueLookup values = [this](int n, int p, CVariant& v) { return GetValue(n, p, v) == 0; };
    // A rejection by an event counts as dealt with: the old value comes back without an error
    // report here, and the 0 does not hold up a close that is committing its edits.
    if (RunEvents(&view, *c, Notify::EN_MDCHECK, values, true).rejected) {
      ShowCurrentValue(view, *c);
      view.SetControlModified(id, false);
      return 0;
    }
    r = SetValue(&view, c->param, c->panel, value);
  }
  if (r != 0) {
    // The text has to be fetched before ShowCurrentValue replaces it, or the report would quote
    // the stored value instead of the refused one.
    const std::string entered = view.GetControlText(id);
    ShowCurrentValue(view, *c);
    ShowValueError(*c, c->param, c->panel, value, entered, false, r);
  }
  // Cleared after a refusal too, since the control shows the stored value again. OnCloseDocument
  // is thus stopped once by a bad entry, and the next attempt finds nothing left to commit here.
  view.SetControlModified(id, false);
  return r;
}

void CMDDoc::RevertEdit(CMDvw& view, int id) {
  ControlEintrag* c = FindControl(view, id);
  if (!c || !isEdit(c->kind) || !view.IsControlModified(id)) return;
  ShowCurrentValue(view, *c);
  view.MoveCaretToEnd(id);
  view.SetControlModified(id, false);
}

// Builds the report in one of two forms. With valueGiven it names the number and panel and prints
// the value passed in; without it, the value row shows the entered text, with the value in front
// for a combo box's own parameter.
void CMDDoc::ShowValueError(const ControlEintrag& control, int number, int panel, const CVariant& value,
                            const std::string& entered, bool valueGiven, int code) {
  std::string description, current, unit;
  GetParamTexts(number, panel, description, current, unit);
  int decimals = 0;
  GetDecimals(number, panel, decimals);
  // A unit of "-" stands for none; "mm" gives " [mm]".
  const std::string suffix = unit.empty() || unit == "-" ? std::string() : " [" + unit + "]";
  const auto shown = [&](double v) {
    // With valueGiven, an entered text of "x" is not an entry but a request for hexadecimal: 255
    // is shown as 0x000000FF. The limits below go through the same function and follow it.
    if (valueGiven && entered == "x") return platform::text::format("0x%08X", static_cast<unsigned>(v));
    std::string t;
    FormatMaskValue(control.kind, v, decimals, t);
    return t;
  };
  ParamInfo info;
  info.heading = prefix_ + filledText(code == ValueResult::kDisplayOnly ? MdText::kDisplayOnlyRefused
                                                                        : MdText::kValueRefused,
                                      {description});
  if (valueGiven) {
    info.rows.push_back({filledText(MdText::kNumberRow), std::to_string(number)});
    info.rows.push_back({filledText(MdText::kPanelRow), std::to_string(panel)});
  }
  // For a combo box the value "A" with the entered text "Ein" becomes "A  (Ein)". An empty value
  // leaves the entered text alone.
  std::string valueText = entered;
  if (valueGiven)
    valueText = value.GetType() == CVariant::kString ? value.GetString() : shown(value.GetDouble());
  else if (control.kind == ControlKind::ComboBox && control.param == number &&
           value.GetType() != CVariant::kEmpty)
    valueText = (value.GetType() == CVariant::kString ? value.GetString()
                                                      : FormatDecimals(value.GetDouble(), decimals)) +
                "  (" + entered + ")";
  info.rows.push_back({filledText(MdText::kValue), valueText + " " + suffix});
  // Limits are added only for a number that was out of range; a text value has none to show.
  if (code == ValueResult::kOutOfRange && value.GetType() == CVariant::kNumber) {
    double minimum = 0.0, maximum = 0.0;
    GetLimits(number, panel, minimum, maximum);
    info.rows.push_back({filledText(MdText::kMinimum), shown(minimum) + " " + suffix});
    info.rows.push_back({filledText(MdText::kMaximum), shown(maximum) + " " + suffix});
  }
  // Without a dialog interface the report is dropped, and the caller has only its result code.
  if (ui_) ui_->ShowParamInfo(info);
}

}  // namespace masks
