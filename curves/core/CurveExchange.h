#pragma once
// The exchange of the curve window with the controller: the read-out on
// connect (definitions, then points), the comparison with the document, the
// take-over or the send of the file's curves, the sends of the shown curve
// and the definitions read. Every request is a one-shot request of the link
// whose completion comes back as a message of the view (0x52C to 0x533).
// On connect the link waits for the listener's acknowledgement; the
// exchange posts it when the read-out ends, in every way it can end, and
// only when one is pending, to the link's window.

#include <cstdint>

#include "curves/core/ChartOrder.h"
#include "curves/core/CurveLink.h"
#include "platform/msg/MsgTypes.h"

namespace curves {

class CKUDoc;

// What the exchange asks of the view that shows the document.
class CurveExchangeView {
 public:
  virtual ~CurveExchangeView() = default;
  // The chart's values, null when there is no chart.
  virtual ChartValues* Chart() = 0;
  // Shows the current curve's points in the chart again.
  virtual void FillChart() = 0;
  // Wait cursor and busy status text, or back.
  virtual void SetBusy(bool on) = 0;
  // Dialog 13007: Abgleich::kSend or Abgleich::kTakeOver.
  virtual int AskAbgleich() = 0;
  // Selects and shows curve i with its caption; or shows that no curve is left.
  virtual void ShowCurve(int i) = 0;
  virtual void ShowNoCurve() = 0;
};

class CurveExchange {
 public:
  using Hwnd = platform::msg::Hwnd;
  // `self` is the window the link posts the completions to.
  CurveExchange(CKUDoc& doc, CurveLink& link, CurveExchangeView& view, Hwnd self);

  // The view's link messages; true when the message was one of them.
  bool OnMessage(platform::msg::UINT message, platform::msg::WParam wParam, platform::msg::LParam lParam);

  void ReadCurvesFromController();
  void SendAllCurves();
  // Mode 1 (first send form) or 3 (second form).
  void SendCurrentCurve(int mode);
  void ReadDefinitionsOnly();
  void TakeOverCurves();
  // The view goes away: requests are cancelled by the caller; an
  // acknowledgement still owed is posted, so the link's connect goes on.
  void Abandon();

  bool AcknowledgementPending() const { return x_ackPending; }
  bool Busy() const { return x_busy; }

 private:
  void OnDefinitions(std::uint32_t code, std::uint32_t value);
  void OnPoints(std::uint32_t code, std::uint32_t value);
  void OnSendAll(std::uint32_t code, std::uint32_t value);
  void Fail(int textId, std::uint32_t code, std::uint32_t value);
  void PostAcknowledgement();
  void SetBusy(bool on);
  KurvenDaten* Controller();
  KurvenDaten* Document();

  CKUDoc& x_doc;
  CurveLink& x_link;
  CurveExchangeView& x_view;
  Hwnd x_self;
  bool x_ackPending = false;
  std::uint32_t x_ackMessage = 0;
  bool x_busy = false;
};

}  // namespace curves
