/*
 * Reads, writes and finally resets a list of link variables on behalf of a dialog. Requests go out
 * with this object's window and a message number; the replies arrive in OnMessage, which updates
 * x_valuesValid, informs the host or shows the error. Close cancels what is pending, sends the
 * zeros and stays in the host's wait until the reset reply ends it.
 */
#include "masks/core/DawWriter.h"

#include <vector>

#include "link/core/CReceiverProtoWnd.h"
#include "masks/core/DiagConstants.h"
#include "masks/core/DiagFields.h"
#include "platform/text/Text.h"
#include "project/model/Messages.h"

namespace masks::diag {

using project::model::Message;

DawWriter::DawWriter(ctrllink::CReceiverProtoWnd& link, DiagContext context, DiagMonitorHost& host,
                     platform::msg::Clock* clock)
    : x_link(link), x_context(std::move(context)), x_host(host) {
  // The handler captures this, so the object has to stay at one address.
  x_window = std::make_unique<platform::msg::MessageWindow>(
      [this](std::uint32_t m, std::uintptr_t w, std::intptr_t l) { return OnMessage(m, w, l); }, clock);
}

// Runs while x_window still exists, as members are destroyed after this body; no request is left
// addressed to a window that is gone.
DawWriter::~DawWriter() { x_link.CancelRequestsOfWindow(hwnd()); }

void DawWriter::ShowLinkError(int textId, int code, std::uint32_t value) {
  std::string error;
  x_link.FormatError(static_cast<std::uint32_t>(code), value, error);
  project::model::showMessage(Message{}.text(textId).literal("\n\n" + error));
}

bool DawWriter::Start(const std::string& caption) {
  CParaListeDlg routines(x_context);
  if (routines.ReadDawList(x_list) != 0 || x_list.empty()) {
    project::model::showMessage(Message{}.text(DiagText::kCatalogueProblem).literal(caption));
    return false;
  }
  x_selected = 0;
  StartRead();
  return true;
}

void DawWriter::StartRead() {
  x_requestList = x_list.kanalListe();
  const int rc = x_link.ParameterLesen(hwnd(), WM_DG_DAW_READ, x_requestList, 0, kCyclic);
  if (rc != 0) ShowLinkError(DiagText::kDawReadFailed, rc);
}

std::string DawWriter::CurrentValueText() const {
  if (!x_valuesValid || x_selected < 0 || static_cast<std::size_t>(x_selected) >= x_list.size()) return "*.*";
  const auto i = static_cast<std::size_t>(x_selected);
  // The byte is taken as signed: 255 becomes -1 and gives six decimals, 2 gives two.
  const int decimals = static_cast<std::int8_t>(x_list.descs[i].decimals);
  return platform::text::format("%.*f", decimals < 0 ? 6 : std::min(decimals, kMaxValuePrecision),
                                x_list.refs[i].value);
}

// The result tells only whether the text was a number. A request the link refuses is shown as an
// error but still returns true, and so does a call without a valid selection, which sends nothing.
bool DawWriter::Write(const std::string& text, const std::string& label) {
  double value = 0.0;
  if (!parseWholeDouble(text, value)) {
    project::model::showMessage(
        Message{}.text(DiagText::kBadNumberHead).literal(label).text(DiagText::kBadNumberTail));
    return false;
  }
  if (x_selected < 0 || static_cast<std::size_t>(x_selected) >= x_list.size()) return true;
  const int rc = x_link.ParameterSchreiben(hwnd(), WM_DG_DAW_WRITTEN,
                                           x_list.refs[static_cast<std::size_t>(x_selected)], value, kOnce);
  if (rc != 0) ShowLinkError(DiagText::kDawWriteFailed, rc);
  return true;
}

void DawWriter::Close() {
  if (x_closed) return;
  // Set first, so that a second call does nothing and a late read error no longer restarts the
  // cyclic read in OnMessage.
  x_closed = true;
  x_link.CancelRequestsOfWindow(hwnd());
  x_requestList = x_list.kanalListe();
  const std::vector<double> zeros(x_list.size(), 0.0);
  const int rc = x_link.ParaListeSchreiben(hwnd(), WM_DG_DAW_RESET, x_requestList, zeros, kOnce);
  // A refused request brings no reply, and nothing would end the wait; so leave before RunWait.
  if (rc != 0) {
    ShowLinkError(DiagText::kDawResetFailed, rc);
    return;
  }
  // Raised before the wait starts, because OnMessage calls CloseWait only while it is set.
  x_waiting = true;
  x_host.RunWait(DiagText::kWaitReset);
  x_waiting = false;
}

platform::msg::LResult DawWriter::OnMessage(std::uint32_t message, std::uintptr_t wParam,
                                            std::intptr_t lParam) {
  const auto value = static_cast<std::uint32_t>(lParam);
  switch (message) {
    case WM_DG_DAW_READ:
      if (wParam == 0) {
        x_valuesValid = true;
        x_host.ValuesChanged();
        break;
      }
      // The host learns that the values are invalid before the error is shown, and the failed
      // cyclic request is withdrawn before StartRead places a new one under the same message.
      x_valuesValid = false;
      x_host.ValuesChanged();
      x_link.CancelRequest(hwnd(), WM_DG_DAW_READ);
      ShowLinkError(DiagText::kDawReadFailed, static_cast<int>(wParam), value);
      if (!x_closed) StartRead();
      break;
    case WM_DG_DAW_WRITTEN:
      if (wParam != 0) ShowLinkError(DiagText::kDawWriteFailed, static_cast<int>(wParam), value);
      break;
    case WM_DG_DAW_RESET:
      if (wParam != 0) ShowLinkError(DiagText::kDawResetFailed, static_cast<int>(wParam), value);
      // Reached after a failed reset as well; otherwise Close would stay in RunWait.
      if (x_waiting) x_host.CloseWait();
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace masks::diag
