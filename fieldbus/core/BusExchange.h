#pragma once
// The exchange of the fieldbus window with the controller. The window is a
// listener of the link: on every connect it fetches the controller's table,
// compares it with the document's working table and, when they differ,
// lets the user take the controller's table, send the document's or
// compare both first. The link waits for the listener's acknowledgement;
// it is posted only when the fetch, and a send chosen in its course, have
// completed (also after a disconnect notice that came meanwhile), and in
// every way an exchange can end.

#include <cstdint>
#include <string>

#include "fieldbus/core/BusLink.h"
#include "records/BusTabelle.h"

namespace fieldbus {

class CBMDoc;

// What the exchange asks of the view that shows the document.
class BusExchangeView {
 public:
  virtual ~BusExchangeView() = default;
  // Shows the document's working table again.
  virtual void ShowTable() = 0;
  // The choice dialog: a Choice value.
  virtual int AskChoice() = 0;
  // The comparison dialog with both tables' texts.
  virtual void ShowComparison(const std::string& documentText, const std::string& controllerText) = 0;
};

class BusExchange {
 public:
  using Hwnd = platform::msg::Hwnd;
  // `self` is the window the link posts the notices and completions to.
  BusExchange(CBMDoc& doc, BusLink& link, BusExchangeView& view, Hwnd self);

  // Registers with the link; fetches at once when it is connected, else
  // shows the document's table.
  void AttachToLink();
  // Unregisters; an acknowledgement still owed is posted, so the link goes on.
  void Detach();

  // The view's link messages; true when the message was one of them.
  bool OnMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

  bool Connected() const { return x_connected != 0; }
  // A fetch or send is running (the window must not close, nor save).
  bool Awaiting() const { return x_awaited != 0; }
  std::uint32_t AwaitedMessage() const { return x_awaited; }
  bool AcknowledgementPending() const { return x_ackPending; }
  const BusTabelle& Transfer() const { return x_transfer; }

  void FetchBusTable();
  // Saves and sends the working table; nothing while not connected. False
  // when nothing was queued.
  bool SendBusTable();

 private:
  void OnLinkConnect(std::uint32_t ackMessage);
  void OnLinkDisconnect(std::uint32_t ackMessage);
  void OnTableFetched(std::uint32_t code, std::uint32_t value);
  void OnTableSent(std::uint32_t code, std::uint32_t value);
  // True when the acknowledgement is left to a send.
  bool Reconcile();
  void TakeControllerTable();
  void RestoreDocumentLists();
  void ShowLinkError(std::uint32_t code, std::uint32_t value);
  void PostAcknowledgement();

  CBMDoc& x_doc;
  BusLink& x_link;
  BusExchangeView& x_view;
  Hwnd x_self;
  std::uint32_t x_connected = 0;  // the base message while connected
  std::uint32_t x_awaited = 0;    // the completion that a running request will post
  BusImage x_buffer{};            // the fetched table, or the table being sent
  BusTabelle x_transfer;
  bool x_ackPending = false;
  std::uint32_t x_ackMessage = 0;
  bool x_attached = false;
};

}  // namespace fieldbus
