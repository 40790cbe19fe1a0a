// The action handlers the masks' events call, and the single-value
// transfers they start.
#include <cmath>
#include <cstdint>

#include "masks/core/CMDDoc.h"
#include "masks/core/CMDatenKommWnd.h"
#include "masks/core/MDocConstants.h"
#include "masks/core/MDocUi.h"
#include "masks/core/MaskValueText.h"
#include "masks/core/ParamDefLookup.h"
#include "platform/text/Text.h"

namespace masks {

using project::model::Message;

namespace {

// Each action handler turns a control's event into a check, a value change, a window or a
// one-parameter transfer. Value handlers go through SetValue and report a refusal with
// ShowValueError; they still return 0, while PruefMDatum answers -1 for a failed check. The two
// transfers first look the parameter up, then pass SingleTransferAllowed, start a link request
// with the window from SingleTarget and wait in RunSingleProgress. The done handlers end that
// wait, and singleRead_ carries the outcome of a read back to HoleWertMdatum.
bool isNumeric(const std::vector<CParamDefTabelle>& tables, int number, int panel) {
  int type = 0;
  return GetParamTypeByNumber(number, panel, static_cast<int>(tables.size()), tables.data(), type) == 0 &&
         type == 1;
}

// The integer part as the controller's 32-bit word: negative values wrap.
std::uint32_t toWord(double v) {
  // Infinity and NaN have no integer part to convert, so they count as no bits set.
  if (!std::isfinite(v)) return 0;
  const double t = std::trunc(v);
  // Larger values stop at the top of the range, because converting a double that does not fit the
  // target type is undefined in C++.
  if (t >= 0.0) return t > 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(t);
  // Goes through the signed type first for the same reason: -1 becomes 0xFFFFFFFF, and values
  // below the signed range stop at 0x80000000.
  return t < -2147483648.0 ? 0x80000000u : static_cast<std::uint32_t>(static_cast<std::int32_t>(t));
}

Message exclamation(Message m) {
  m.icon = project::model::MessageIcon::Warning;
  return m;
}

}  // namespace

// Stores the value behind the selected entry. When SetValue refuses it, the selection goes back to
// the entry that matches the stored value, so that the control and the document agree again.
int CMDDoc::SpeicherComboWert(CMDvw* view, ControlEintrag& control) {
  if (!view || control.kind != ControlKind::ComboBox) return 0;
  const int sel = view->GetComboSelection(control.id);
  if (sel < 0 || static_cast<std::size_t>(sel) >= control.combo.size()) return 0;
  const CVariant value = control.combo[static_cast<std::size_t>(sel)].value;
  const int r = SetValue(view, control.param, control.panel, value);
  if (r == 0) return 0;
  // Taken before the selection is put back, so the message can still show the text the user
  // picked.
  const std::string shown = view->GetControlText(control.id);
  CVariant current;
  // If no entry equals the stored value, the refused selection stays visible.
  if (GetValue(control.param, control.panel, current) == 0)
    for (std::size_t i = 0; i < control.combo.size(); ++i)
      if (control.combo[i].value == current) {
        view->SetComboSelection(control.id, static_cast<int>(i));
        break;
      }
  ShowValueError(control, control.param, control.panel, value, shown, false, r);
  return 0;
}

// A parameter that is not numeric is refused here as a type mismatch, without reaching SetValue.
// The caller gets 0 even after a refusal.
int CMDDoc::SetzeWertMdatum(CMDvw* view, ControlEintrag& control, int number, int panel, double value) {
  int r = isNumeric(tables_, number, panel) ? SetValue(view, number, panel, CVariant::number(value))
                                            : ValueResult::kTypeMismatch;
  if (r != 0) ShowValueError(control, number, panel, CVariant::number(value), "f", true, r);
  return 0;
}

// An open window is brought to the front, unlike in OpenWindow, which closes it. A number the
// window list does not know is ignored.
int CMDDoc::FensterOeffnen(CMDvw*, int number) {
  if (CMDvw* v = FindView(number)) {
    v->ActivateFrame();
    return 0;
  }
  if (!list_ || !list_->GetFensterWert(number)) return 0;
  // Set before CreateFrame, so the number is already in place while the frame is being built.
  nextWindow_ = number;
  if (ui_) ui_->CreateFrame(*this, number);
  return 0;
}

// Compares the text now in the control, not the stored value, with the parameter given by number
// and panel. Returns 0 when the condition holds and -1 when it fails or cannot be tested, as with
// no view or a parameter that is not numeric.
int CMDDoc::PruefMDatum(CMDvw* view, ControlEintrag& control, int number, int panel, char op) {
  if (!view || !isNumeric(tables_, control.param, control.panel) || !isNumeric(tables_, number, panel))
    return -1;
  const std::string entered = view->GetControlText(control.id);
  const double value = platform::text::toDouble(entered);
  CVariant reference;
  GetValue(number, panel, reference);
  const double ref = reference.GetDouble();
  // Equal values fail all three operators: 5 entered against a reference of 5 is refused for '>',
  // '<' and '!'.
  if ((op == '>' && value > ref) || (op == '<' && value < ref) || (op == '!' && value != ref)) return 0;
  // Description and unit belong to the control's own parameter, while the decimals below belong to
  // the reference value that is printed with them.
  std::string description, current, unit;
  GetParamTexts(control.param, control.panel, description, current, unit);
  const std::string suffix = unit.empty() ? std::string() : " [" + unit + "]";
  int decimals = 0;
  GetDecimals(number, panel, decimals);
  const int rule = op == '>' ? MdText::kMustBeGreater : op == '<' ? MdText::kMustBeLess : MdText::kMustDiffer;
  Tell(exclamation(Message()
                       .text(MdText::kCheckFailed, {description})
                       .literal("\n\n")
                       .text(MdText::kEntered)
                       .literal(entered + suffix + "\n\n")
                       .text(rule)
                       .literal(FormatDecimals(ref, decimals) + "\n")));
  return -1;
}

// Reads the value, changes the bits of the mask and writes the whole word back. With 5 stored,
// setting mask 2 gives 7 and clearing mask 4 gives 1. SetValue still applies the limits, so a bit
// change can be refused like any other value.
int CMDDoc::SetzeBitMdatum(CMDvw* view, ControlEintrag& control, int number, int panel, double mask,
                           bool set) {
  CVariant current;
  // Stays 0 when the parameter is not numeric or cannot be read; the error message then shows 0 as
  // the attempted value.
  double attempted = 0.0;
  int r = ValueResult::kTypeMismatch;
  if (isNumeric(tables_, number, panel)) r = GetValue(number, panel, current);
  if (r == 0) {
    const std::uint32_t word = toWord(current.GetDouble());
    const std::uint32_t bits = toWord(mask);
    attempted = static_cast<double>(set ? word | bits : word & ~bits);
    r = SetValue(view, number, panel, CVariant::number(attempted));
  }
  if (r != 0) ShowValueError(control, number, panel, CVariant::number(attempted), "x", true, r);
  return 0;
}

// The index is not checked here. Callers have already found the parameter with FindParamDef, which
// refuses panels outside the document's range.
std::string CMDDoc::PanelRequestName(int panel) const {
  return platform::text::toUpperAscii(set_->panelNames[static_cast<std::size_t>(panel)]);
}

// Without a connection, or while outOfStep_ is set, the transfer is dropped silently. A panel
// above kMaxValueSet is refused with a message; kMaxValueSet itself is still allowed.
bool CMDDoc::SingleTransferAllowed(int panel) {
  if (!IsConnected() || outOfStep_) return false;
  if (panel <= kMaxValueSet) return true;
  Tell(Message().text(MdText::kPanelSetTooHigh, {panel}));
  return false;
}

void CMDDoc::TellUndefined(int textId, int number, int panel) {
  Tell(exclamation(Message()
                       .text(textId)
                       .literal("\n\n")
                       .text(MdText::kNumber)
                       .literal(std::to_string(number) + "\n")
                       .text(MdText::kPanel)
                       .literal(platform::text::format(": %d\n", panel))));
}

// Chooses the window that receives the done message: the control's own if it has a handle,
// otherwise a message window of the document.
platform::msg::Hwnd CMDDoc::SingleTarget(CMDvw* view, const ControlEintrag& control) {
  const platform::msg::Hwnd own = view ? view->ControlHandle(control.id) : platform::msg::Hwnd::Null;
  if (own != platform::msg::Hwnd::Null) return own;
  // Created on first need and kept for later transfers. Its callback captures this document, which
  // owns the window.
  if (!singleTarget_)
    singleTarget_ = std::make_unique<platform::msg::MessageWindow>(
        [this](platform::msg::UINT m, platform::msg::WParam w, platform::msg::LParam l) {
          if (m == MdMsg::kWriteDone)
            OnSingleWriteDone(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(l));
          if (m == MdMsg::kReadDone)
            OnSingleReadDone(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(l));
          return platform::msg::LResult{0};
        },
        setup_.clock);
  return singleTarget_->hwnd();
}

// Run has to last until a done handler calls End, because HoleWertMdatum looks at singleRead_ as
// soon as this returns.
void CMDDoc::RunSingleProgress(int textId) {
  if (!ui_) return;
  singleProgress_ = ui_->CreateProgress();
  singleProgress_->Run(project::model::textById(textId), listTitle_);
  // Back to null, so a done message that arrives outside a wait finds no progress to end.
  singleProgress_.reset();
}

// Sends the value stored in the document, not text still being typed in the control. The list
// points at the table's own record, and no change mark is cleared here.
int CMDDoc::SendeWertMdatum(CMDvw* view, ControlEintrag& control, int number, int panel) {
  ParamDefEintrag* r = FindParamDef(number, panel);
  if (!r) {
    TellUndefined(MdText::kSendUndefined, number, panel);
    return 0;
  }
  if (!SingleTransferAllowed(panel)) return 0;
  RecordList list{r};
  const int q = link_->SendValues(SingleTarget(view, control), MdMsg::kWriteDone, BuildListKey(list), list,
                                  PanelRequestName(panel), panel);
  // A nonzero result means the request did not start, so there is nothing to wait for.
  if (q != 0) {
    TellLinkError(MdText::kSingleSendFailed, static_cast<std::uint32_t>(q), 0);
    return 0;
  }
  RunSingleProgress(MdText::kSingleSending);
  return 0;
}

void CMDDoc::OnSingleWriteDone(std::uint32_t code, std::uint32_t value) {
  if (code != 0) TellLinkError(MdText::kSingleSendFailed, code, value);
  if (singleProgress_) singleProgress_->End();
}

// Reads into a copy of the record. The document keeps its value until the answer has arrived and
// passed the same checks as other text input.
int CMDDoc::HoleWertMdatum(CMDvw* view, ControlEintrag& control, int number, int panel) {
  const ParamDefEintrag* r = FindParamDef(number, panel);
  if (!r) {
    TellUndefined(MdText::kReadUndefined, number, panel);
    return 0;
  }
  if (!SingleTransferAllowed(panel)) return 0;
  ParamDefEintrag copy;
  CParamDefTabelle::CopyRecord(copy, *r);
  RecordList list{&copy};
  const int q = link_->ReadValues(SingleTarget(view, control), MdMsg::kReadDone, BuildListKey(list), list,
                                  PanelRequestName(panel), panel);
  if (q != 0) {
    TellLinkError(MdText::kSingleReadFailed, static_cast<std::uint32_t>(q), 0);
    return 0;
  }
  // Cleared before the wait, so the success of an earlier read does not count for this one.
  singleRead_ = false;
  RunSingleProgress(MdText::kSingleReading);
  if (!singleRead_) return 0;
  const std::string value = GetParamDefValueText(&copy);
  // Each setter refuses the other's kind of parameter, so the access code has to choose. The
  // display setter leaves the change marks alone; the other one sets them.
  const int s = copy.access == '2' ? SetDisplayValueFromText(number, panel, value)
                                   : SetValueFromText(number, panel, value);
  if (s != 0)
    Tell(Message().text(MdText::kSingleValueRefused).literal("\n").text(MdText::kSingleValueRefused2));
  else if (refresh_)
    RefreshAllViews();
  return 0;
}

// The flag is set before End, because ending the progress lets HoleWertMdatum go on and test it.
void CMDDoc::OnSingleReadDone(std::uint32_t code, std::uint32_t value) {
  if (code != 0)
    TellLinkError(MdText::kSingleReadFailed, code, value);
  else
    singleRead_ = true;
  if (singleProgress_) singleProgress_->End();
}

}  // namespace masks
