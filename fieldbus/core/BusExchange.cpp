/*
 * Runs the table exchange as a chain of window messages. A connect notice starts FetchBusTable,
 * its completion reaches OnTableFetched, and a difference goes to Reconcile, whose send ends in
 * OnTableSent. x_awaited names the completion still to come, while x_ackPending and x_ackMessage
 * hold the answer owed to the link. Fetch and send share x_buffer, so one must be over before the
 * other starts.
 */
#include "fieldbus/core/BusExchange.h"

#include "fieldbus/core/CBMDoc.h"
#include "fieldbus/core/FieldbusConstants.h"
#include "fieldbus/core/TableText.h"
#include "platform/msg/Messages.h"
#include "project/model/Messages.h"

namespace fieldbus {

using project::model::Message;
using project::model::showMessage;

namespace {
constexpr int kSendWaitsForFinalAck = 1;
}

BusExchange::BusExchange(CBMDoc& doc, BusLink& link, BusExchangeView& view, Hwnd self)
    : x_doc(doc), x_link(link), x_view(view), x_self(self) {}

void BusExchange::AttachToLink() {
  x_link.RegisterLinkListener(x_self, WM_BM_LINK_CONNECT);
  x_attached = true;
  if (x_link.IsConnected()) {
    x_connected = WM_BM_LINK_CONNECT;
    // When the link is already up there was no connect notice, so this fetch normally ends with
    // nothing to acknowledge and PostAcknowledgement returns at once.
    FetchBusTable();
    return;
  }
  x_connected = 0;
  x_view.ShowTable();
}

void BusExchange::Detach() {
  if (x_attached) x_link.UnregisterLinkListener(x_self, WM_BM_LINK_CONNECT);
  x_attached = false;
  x_awaited = 0;
  PostAcknowledgement();
}

bool BusExchange::OnMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  // For the two link notices wParam is the message number to post back; for the two completions it
  // is the result code, and lParam its extra value.
  const auto code = static_cast<std::uint32_t>(wParam);
  const auto value = static_cast<std::uint32_t>(lParam);
  switch (message) {
    case WM_BM_LINK_CONNECT:
      OnLinkConnect(code);
      return true;
    case WM_BM_LINK_DISCONNECT:
      OnLinkDisconnect(code);
      return true;
    case WM_BM_TABLE_FETCHED:
      OnTableFetched(code, value);
      return true;
    case WM_BM_TABLE_SENT:
      OnTableSent(code, value);
      return true;
    default:
      return false;
  }
}

void BusExchange::OnLinkConnect(std::uint32_t ackMessage) {
  x_connected = WM_BM_LINK_CONNECT;
  x_ackMessage = ackMessage;
  x_ackPending = true;
  FetchBusTable();
}

void BusExchange::OnLinkDisconnect(std::uint32_t ackMessage) {
  // If a connect is still unanswered because its fetch runs, this number replaces the one held, so
  // a single post follows and carries the later number.
  x_ackMessage = ackMessage;
  x_ackPending = true;
  x_connected = 0;
  // While a fetch or send runs the acknowledgement waits for its completion.
  if (x_awaited == 0) PostAcknowledgement();
}

void BusExchange::FetchBusTable() {
  const int code = x_link.BustabelleHolen(x_self, WM_BM_TABLE_FETCHED, x_buffer.data(),
                                          static_cast<std::uint32_t>(x_buffer.size()));
  // Any other code means nothing was queued and no completion will come, so the acknowledgement
  // has to be released here.
  if (code == 0) {
    x_awaited = WM_BM_TABLE_FETCHED;
    return;
  }
  ShowLinkError(static_cast<std::uint32_t>(code), 0);
  x_view.ShowTable();
  PostAcknowledgement();
}

// The result tells Reconcile whether the acknowledgement is taken care of. It is therefore true
// after a refused send as well, because that path has already posted it.
bool BusExchange::SendBusTable() {
  if (x_connected == 0) return false;
  x_doc.SaveBusTable();  // its result does not stop the send
  // Taken after the save, which may reset an empty working table. The buffer is a copy, so
  // RestoreDocumentLists can rewrite the working table while the send runs.
  x_buffer = ToControllerImage(x_doc.Working());
  const int code = x_link.BustabelleSenden(x_self, WM_BM_TABLE_SENT, x_buffer.data(),
                                           static_cast<int>(x_buffer.size()), kSendWaitsForFinalAck);
  if (code == 0) {
    x_awaited = WM_BM_TABLE_SENT;
    return true;
  }
  ShowLinkError(static_cast<std::uint32_t>(code), 0);
  PostAcknowledgement();
  return true;
}

void BusExchange::OnTableFetched(std::uint32_t code, std::uint32_t value) {
  x_awaited = 0;
  if (code != 0) {
    ShowLinkError(code, value);
    x_view.ShowTable();
    PostAcknowledgement();
    return;
  }
  bool whole = false;
  // From here the document's lists are filled from the fetched table. Reconcile must therefore
  // rebuild them if the user keeps the document's own table.
  x_transfer = FromControllerImage(x_buffer, &whole);
  bool undescribable = false;
  if (!whole || x_transfer.IsEmpty())
    x_doc.ClearTable(x_transfer);
  else
    undescribable = x_doc.ListsFromTable(x_transfer) != DocResult::kOk;
  // Replaces the controller's list texts with ones built from the definition file, so the
  // comparison does not hinge on how the texts were worded there.
  x_doc.TableFromLists(kTransmit, x_transfer);
  x_doc.TableFromLists(kReceive, x_transfer);
  if (!undescribable && SameTable(x_transfer, x_doc.Working())) {
    x_view.ShowTable();
    PostAcknowledgement();
    return;
  }
  // An entry that the definition file cannot describe counts as differing.
  if (!Reconcile()) PostAcknowledgement();
}

bool BusExchange::Reconcile() {
  for (;;) {
    const int choice = x_view.AskChoice();
    if (choice == Choice::kCompare) {
      x_view.ShowComparison(BuildTableText(x_doc.Working()), BuildTableText(x_transfer));
      continue;
    }
    if (choice == Choice::kTakeController) {
      TakeControllerTable();
      return false;
    }
    // Send, or keep the document's table: its lists come back first.
    const bool sent = choice == Choice::kSendDocument && SendBusTable();
    RestoreDocumentLists();
    return sent;
  }
}

void BusExchange::TakeControllerTable() {
  BusTabelle& working = x_doc.Working();
  x_doc.ClearTable(working);
  // x_saved is left alone, so IsTableModified can report the taken table as unsaved.
  working = x_transfer;
  if (!working.IsEmpty()) x_doc.ListsFromTable(working);
  x_doc.TableFromLists(kTransmit, working);
  x_doc.TableFromLists(kReceive, working);
  x_view.ShowTable();
}

void BusExchange::RestoreDocumentLists() {
  BusTabelle& working = x_doc.Working();
  if (working.IsEmpty())
    x_doc.ClearTable(working);
  else
    x_doc.ListsFromTable(working);
  x_doc.TableFromLists(kTransmit, working);
  x_doc.TableFromLists(kReceive, working);
  x_view.ShowTable();
}

void BusExchange::OnTableSent(std::uint32_t code, std::uint32_t value) {
  if (code != 0) ShowLinkError(code, value);
  PostAcknowledgement();
  x_view.ShowTable();
  // Cleared last, so Awaiting() stays true until the view has been redrawn.
  x_awaited = 0;
}

void BusExchange::ShowLinkError(std::uint32_t code, std::uint32_t value) {
  Message m;
  m.literal(x_link.ErrorText(code, value));
  m.icon = project::model::MessageIcon::Warning;
  showMessage(m);
}

void BusExchange::PostAcknowledgement() {
  if (!x_ackPending) return;
  const std::uint32_t message = x_ackMessage;
  // Dropped before the post, so a second call does nothing and each end of an exchange may call
  // this freely.
  x_ackPending = false;
  x_ackMessage = 0;
  if (platform::msg::PostMessage(x_link.LinkWindow(), message, 0, 0)) return;
  Message m;
  m.text(BmText::kAckFailed);
  m.icon = project::model::MessageIcon::Warning;
  showMessage(m);
  // The link never got its answer, so the exchange counts as disconnected and SendBusTable refuses
  // until the next connect.
  x_connected = 0;
}

}  // namespace fieldbus
