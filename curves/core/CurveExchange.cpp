/*
 * Runs the curve traffic with the controller as a chain of requests whose completions return
 * through OnMessage. A connect asks for the definitions, their completion asks for the points, and
 * the points lead to the comparison, after which the user's choice either sends the document or
 * takes over the controller's curves. The controller points live only from the second step to the
 * end of the chain. Each way out of the read-out must post the acknowledgement, because the link
 * waits for it, and must leave the busy state matching whether a request is still running.
 */
#include "curves/core/CurveExchange.h"

#include "curves/core/CKUDoc.h"
#include "curves/core/CurveComparison.h"
#include "curves/core/CurveConstants.h"
#include "platform/msg/Messages.h"
#include "platform/text/Text.h"
#include "project/model/Messages.h"

namespace curves {

using platform::msg::Hwnd;

// The document, link and view are kept as references, so they must outlive this object.
CurveExchange::CurveExchange(CKUDoc& doc, CurveLink& link, CurveExchangeView& view, Hwnd self)
    : x_doc(doc), x_link(link), x_view(view), x_self(self) {}

bool CurveExchange::OnMessage(platform::msg::UINT message, platform::msg::WParam wParam,
                              platform::msg::LParam lParam) {
  const auto code = static_cast<std::uint32_t>(wParam);
  const auto value = static_cast<std::uint32_t>(lParam);
  switch (message) {
    case WM_KU_LINK_CONNECT:
      // Stored before the read starts, because the read can end at once, for example without
      // curves, and then posts this message number immediately.
      x_ackMessage = static_cast<std::uint32_t>(wParam);
      x_ackPending = true;
      ReadCurvesFromController();
      return true;
    case WM_KU_LINK_DISCONNECT:
      // Requests are cancelled before the controller points are deleted, so none is left waiting
      // to fill them. The disconnect has its own reply number in wParam and is answered directly,
      // without the pending flag.
      x_link.CancelRequestsOfWindow(x_self);
      x_doc.DeleteAllControllerPoints();
      SetBusy(false);
      platform::msg::PostMessage(x_link.LinkWindow(), static_cast<std::uint32_t>(wParam), 0, 0);
      return true;
    case WM_KU_DEFS_DONE:
      OnDefinitions(code, value);
      return true;
    case WM_KU_POINTS_DONE:
      OnPoints(code, value);
      return true;
    case WM_KU_SENDALL_DONE:
      OnSendAll(code, value);
      return true;
    case WM_KU_SENDCURVE_DONE:
    case WM_KU_SENDCURVE3_DONE:
      if (code != 0)
        Fail(message == WM_KU_SENDCURVE_DONE ? KuText::kSendFailed : KuText::kSend3Failed, code, value);
      return true;
    case WM_KU_DEFREAD_DONE:
      return true;
    default:
      return false;
  }
}

void CurveExchange::ReadCurvesFromController() {
  if (!x_doc.HasCurves()) {
    PostAcknowledgement();
    return;
  }
  // Brings the user's chart edits into the document first, so the later comparison sees them.
  TakeChartValues(x_view.Chart(), x_doc);
  const int code = x_link.KurvenDefHolen(x_self, WM_KU_DEFS_DONE, Controller(),
                                         static_cast<std::uint32_t>(x_doc.MaxKurvenAnzahl()));
  if (code != 0) {
    Fail(KuText::kReadFailed, static_cast<std::uint32_t>(code), 0);
    PostAcknowledgement();
    return;
  }
  // Busy is set only once a request is queued, and it stays on through the points request until
  // OnPoints.
  SetBusy(true);
}

void CurveExchange::OnDefinitions(std::uint32_t code, std::uint32_t value) {
  if (code != 0) {
    Fail(KuText::kReadFailed, code, value);
    SetBusy(false);
    PostAcknowledgement();
    return;
  }
  // The point storage has to be prepared before the request that fills it; if queuing fails, it is
  // deleted again.
  x_doc.PrepareControllerPoints();
  const int queued = x_link.KurvenDefPunkteHolen(x_self, WM_KU_POINTS_DONE, Controller(),
                                                 static_cast<std::uint32_t>(x_doc.MaxKurvenAnzahl()));
  if (queued != 0) {
    x_doc.DeleteAllControllerPoints();
    Fail(KuText::kReadFailed, static_cast<std::uint32_t>(queued), 0);
    SetBusy(false);
    PostAcknowledgement();
  }
}

void CurveExchange::OnPoints(std::uint32_t code, std::uint32_t value) {
  // Ends the busy state before the dialog opens; a send chosen there turns it on again.
  SetBusy(false);
  if (code != 0) {
    Fail(KuText::kReadFailed, code, value);
  } else if (CompareWithController(x_doc) == 0) {
    if (x_view.AskAbgleich() == Abgleich::kSend) {
      ChartValues* chart = x_view.Chart();
      // The repair must come before the take-over of the chart values, so that the document
      // receives the corrected x order, and the chart is then refilled from the document.
      RepairChartOrder(chart, x_doc);
      TakeChartValues(chart, x_doc);
      x_view.FillChart();
      SendAllCurves();
    } else {
      TakeOverCurves();
    }
  }
  // Must follow the take-over, which still reads the controller curves. The acknowledgement goes
  // out here even when a send was just queued, so the call in OnSendAll then finds nothing
  // pending.
  x_doc.DeleteAllControllerPoints();
  PostAcknowledgement();
}

void CurveExchange::SendAllCurves() {
  const int code =
      x_link.KurvenSenden(x_self, WM_KU_SENDALL_DONE, SendMode::kAll, Document(), x_doc.MaxKurvenAnzahl());
  if (code != 0) {
    Fail(KuText::kSendAllFailed, static_cast<std::uint32_t>(code), 0);
    PostAcknowledgement();
    return;
  }
  SetBusy(true);
}

void CurveExchange::OnSendAll(std::uint32_t code, std::uint32_t value) {
  if (code != 0) Fail(KuText::kSendAllFailed, code, value);
  PostAcknowledgement();
  SetBusy(false);
}

void CurveExchange::SendCurrentCurve(int mode) {
  if (!x_link.IsConnected()) return;
  ChartValues* chart = x_view.Chart();
  // Everything but kOk stops the send, including kNoChart: without a chart this method sends
  // nothing.
  if (CheckChartOrder(chart, x_doc) != ChartCheck::kOk) return;
  TakeChartValues(chart, x_doc);
  const bool direct = mode == SendMode::kCurrentDirect;
  // For these modes the last argument is the curve's number from 1, not a count: curve 0 goes out
  // as 1.
  const int code = x_link.KurvenSenden(x_self, direct ? WM_KU_SENDCURVE3_DONE : WM_KU_SENDCURVE_DONE, mode,
                                       x_doc.GetCurrentRecord(), x_doc.GetCurrentCurve() + 1);
  if (code != 0)
    Fail(direct ? KuText::kSend3Failed : KuText::kSendFailed, static_cast<std::uint32_t>(code), 0);
}

void CurveExchange::ReadDefinitionsOnly() {
  if (!x_link.IsConnected() || !x_doc.HasCurves()) return;
  const int code = x_link.KurvenDefHolen(x_self, WM_KU_DEFREAD_DONE, Controller(),
                                         static_cast<std::uint32_t>(x_doc.MaxKurvenAnzahl()));
  if (code != 0) Fail(KuText::kReadFailed, static_cast<std::uint32_t>(code), 0);
}

void CurveExchange::TakeOverCurves() {
  x_doc.SetModified(true);
  // The returned indexes count from 0, while the message shows the number from 1.
  for (int i : x_doc.TakeOverControllerCurves()) {
    // The curve file has names for x types 0 to 3 and y types 0 to 2 only.
    project::model::showMessage(project::model::Message().text(KuText::kTypeNotStorable, {i + 1}));
  }
  int current = x_doc.GetCurrentCurve();
  // The take-over can leave the shown curve without points; then the first active curve is shown,
  // and a negative index means there is none.
  if (x_doc.IsActiveWithPoints(current) != 1) current = x_doc.FirstActiveCurve();
  if (current >= 0)
    x_view.ShowCurve(current);
  else
    x_view.ShowNoCurve();
}

// The busy reset can still call the view, so the view must be alive at this point.
void CurveExchange::Abandon() {
  x_doc.DeleteAllControllerPoints();
  SetBusy(false);
  PostAcknowledgement();
}

// Negative codes from queuing arrive here cast to unsigned, so -1 reaches ErrorText as 0xFFFFFFFF.
void CurveExchange::Fail(int textId, std::uint32_t code, std::uint32_t value) {
  project::model::showMessage(
      project::model::Message().text(textId).literal("\n\n" + x_link.ErrorText(code, value)));
}

// Clearing the flag allows one post per connect, so callers may call this on each exit without
// checking.
void CurveExchange::PostAcknowledgement() {
  if (!x_ackPending) return;
  x_ackPending = false;
  platform::msg::PostMessage(x_link.LinkWindow(), x_ackMessage, 0, 0);
}

// Busy is a flag, not a counter: one false ends it however often true was set.
void CurveExchange::SetBusy(bool on) {
  if (on == x_busy) return;
  x_busy = on;
  x_view.SetBusy(on);
}

KurvenDaten* CurveExchange::Controller() { return x_doc.GetControllerCurves().data(); }
KurvenDaten* CurveExchange::Document() { return x_doc.GetDocumentCurves().data(); }

}  // namespace curves
