// Construction, connect, disconnect and the listener walks of the link.

#include "link/core/CReceiverProtoWnd.h"

#include "iflib/contract/ProtoResult.h"
#include "link/core/CKvxCan.h"
#include "link/core/CProfibusWnd.h"
#include "link/core/CBusTableFallback.h"
#include "link/core/CKvxTty.h"
#include "link/core/CTerminalHandOver.h"
#include "link/core/HeadlessLinkUi.h"
#include "link/core/LibraryTextFile.h"
#include "link/core/LinkConstants.h"
#include "platform/can/CanConstants.h"
#include "platform/msg/Messages.h"

namespace ctrllink {

using platform::msg::LParam;
using platform::msg::WParam;

CReceiverProtoWnd::CReceiverProtoWnd(LinkUi* ui, platform::msg::Clock* clock) : clock_(clock) {
  SetUi(ui);
  CreateTerminalHandOver();
}

void CReceiverProtoWnd::CreateTerminalHandOver() {
  TerminalPort port;
  port.close = [this] {
    if (transport_) transport_->Close();  // its queued data messages are refused from now on
    x_queue.DropReceived();
  };
  port.reopen = [this] {
    if (!transport_ || !window_) return LinkResult::kNoWindow;
    return transport_->Open(window_->hwnd(), Hwnd::Null);
  };
  port.forgetFirstRequest = [this] { x_queue.ForgetFirstRequest(); };
  port.runStep = [this] {
    if (window_) window_->post(WM_LINK_RUN_STEP, 0, 0);
  };
  port.terminalRequestRunning = [this] { return x_queue.RunningStepIs(&CTerminalHandOver::TerminalStep); };
  port.comPort = [this] { return comPort_; };
  port.languagePrefix = [this] { return languagePrefix_; };
  terminal_ = std::make_unique<CTerminalHandOver>(std::move(port));
  x_queue.SetLinkStepContext(terminal_.get());
  busFallback_ = std::make_unique<CBusTableFallback>();
}

CReceiverProtoWnd::~CReceiverProtoWnd() {
  CloseLink();
  listeners_.clear();
}

void CReceiverProtoWnd::SetUi(LinkUi* ui) {
  if (ui) {
    ui_ = ui;
    return;
  }
  if (!ownUi_) ownUi_ = std::make_unique<HeadlessLinkUi>();
  ui_ = ownUi_.get();
}

std::unique_ptr<CTransport> CReceiverProtoWnd::CreateTransport(const LinkConnection& connection) const {
  if (transportFactory_) return transportFactory_(connection);
  if (connection.type == LinkType::kCanParallel || connection.type == LinkType::kCanUsb) {
    auto can = std::make_unique<CKvxCan>();
    can->ApplyConnection(connection);
    return can;
  }
  if (connection.type == LinkType::kProfibus) {
    auto profibus = std::make_unique<CProfibusWnd>(*ui_, clock_);
    profibus->ApplyConnection(connection);
    profibus->SetErrorText([this](std::uint32_t code, std::uint32_t value) {
      std::string text;
      FormatError(code, value, text);
      return text;
    });
    return profibus;
  }
  if (connection.type != LinkType::kSerial) return nullptr;
  auto tty = std::make_unique<CKvxTty>();
  tty->ApplyConnection(connection);
  return tty;
}

int CReceiverProtoWnd::Connect(const LinkConnection& connection) {
  if (connection.type < LinkType::kSerial || connection.type > LinkType::kProfibus)
    return LinkResult::kBadConnectionType;
  CloseLink();
  connectFailureText_.clear();
  lineLostText_.clear();
  framesLostTold_ = false;
  transport_ = CreateTransport(connection);
  if (!transport_) return LinkResult::kBadConnectionType;
  window_ = std::make_unique<platform::msg::MessageWindow>(
      [this](platform::msg::UINT m, WParam w, LParam l) { return OnMessage(m, w, l); }, clock_);
  if (window_->hwnd() == Hwnd::Null) {
    CloseLink();
    return LinkResult::kNoWindow;
  }
  notifyFlag_ = connection.notifyListeners != 0;
  comPort_ = connection.settings[0];
  if (const int opened = transport_->Open(window_->hwnd(), Hwnd::Null); opened != 0) {
    connectFailureText_ = transport_->OpenFailureText(*ui_);
    CloseLink();
    return opened;
  }
  // Interface libraries come from the program folder only: the record's path
  // counts by its file name.
  libraryPath_ = connection.libraryPath;
  if (library_.open(LibraryTextFile::LibraryStem(libraryPath_)) != platform::dynlib::Error::None) {
    CloseLink();
    return LinkResult::kNoLibrary;
  }
  if (const int timers = x_queue.Start(*window_, *transport_); timers != 0) {
    CloseLink();
    return timers;
  }
  connected_ = true;
  refused_ = false;
  cancelled_ = false;
  if (!listeners_.empty() && notifyFlag_) {
    RunListenerWalk(Walk::Connect);
    if (refused_) {
      connected_ = false;
      CloseLink();
    }
  }
  if (cancelled_) return LinkResult::kCancelled;
  return refused_ ? LinkResult::kListenerRefused : LinkResult::kOk;
}

// The user gave up waiting for a listener (a controller that does not
// answer): those already informed are told, backwards, as after a refusal.
void CReceiverProtoWnd::AbandonConnectWalk() {
  refused_ = true;
  cancelled_ = true;
  walk_ = Walk::Rollback;
  if (NotifyNext(-1)) ui_->RunProgress(transport_->GetDisconnectText(), false);
}

void CReceiverProtoWnd::Disconnect() {
  if (connected_ && !listeners_.empty() && notifyFlag_) RunListenerWalk(Walk::Disconnect);
  connected_ = false;
  CloseLink();
}

void CReceiverProtoWnd::CloseLink() {
  if (terminal_) terminal_->Abort();
  x_queue.Stop();
  if (transport_) transport_->Close();
  transport_.reset();
  window_.reset();  // drops every message still queued to the link window
  library_.close();
  connected_ = false;
}

int CReceiverProtoWnd::HasExport(const std::string& decoratedName) const {
  return library_.isOpen() && library_.find(decoratedName) != nullptr ? 1 : 0;
}

// --- listeners ---------------------------------------------------------------

void CReceiverProtoWnd::RegisterLinkListener(Hwnd window, std::uint32_t baseMessage) {
  listeners_.push_back({window, baseMessage, false});
}

int CReceiverProtoWnd::UnregisterLinkListener(Hwnd window, std::uint32_t baseMessage) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
    if (it->removed || it->window != window || it->base != baseMessage) continue;
    if (notifying_) {
      it->removed = true;  // the walk's cursor stays valid; purged afterwards
    } else {
      listeners_.erase(it);
    }
    return 1;
  }
  return 0;
}

// Tells the listeners one after another, each once the one before answered:
// forwards for a connect, backwards for a disconnect, with the progress
// dialog up meanwhile. The user may give up a connect walk only.
void CReceiverProtoWnd::RunListenerWalk(Walk walk) {
  const bool connecting = walk == Walk::Connect;
  notifying_ = true;
  walk_ = walk;
  cursor_ = connecting ? -1 : static_cast<int>(listeners_.size());
  const int text = connecting ? transport_->GetConnectText() : transport_->GetDisconnectText();
  if (NotifyNext(connecting ? +1 : -1) && !ui_->RunProgress(text, connecting) && connecting)
    AbandonConnectWalk();
  walk_ = Walk::None;
  notifying_ = false;
  PurgeListeners();
}

void CReceiverProtoWnd::PurgeListeners() {
  std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
}

// Moves the cursor by `step` to the next listener that takes the notice of
// the current walk. False when none is left (the walk is then ended).
bool CReceiverProtoWnd::NotifyNext(int step) {
  const bool connecting = walk_ == Walk::Connect;
  const std::uint32_t ack = connecting ? WM_LINK_CONNECT_ACK : WM_LINK_DISCONNECT_ACK;
  for (cursor_ += step; cursor_ >= 0 && cursor_ < static_cast<int>(listeners_.size()); cursor_ += step) {
    const Listener& l = listeners_[static_cast<std::size_t>(cursor_)];
    if (l.removed) continue;
    const std::uint32_t message = connecting ? l.base : l.base + 1;
    if (platform::msg::PostMessage(l.window, message, ack, reinterpret_cast<LParam>(this))) return true;
  }
  EndWalk();
  return false;
}

void CReceiverProtoWnd::EndWalk() { ui_->EndProgress(); }

void CReceiverProtoWnd::OnListenerConnectAck(WParam refused) {
  if (walk_ != Walk::Connect) return;
  if (refused == 0) {
    NotifyNext(+1);
    return;
  }
  // Tell those already informed, backwards from the one before the refusing
  // listener; the refusing one has done no connect work to undo.
  refused_ = true;
  walk_ = Walk::Rollback;
  NotifyNext(-1);
}

void CReceiverProtoWnd::OnListenerDisconnectAck() {
  if (walk_ != Walk::Rollback && walk_ != Walk::Disconnect) return;
  NotifyNext(-1);
}

// --- messages ------------------------------------------------------------------

platform::msg::LResult CReceiverProtoWnd::OnMessage(platform::msg::UINT message, WParam wParam,
                                                    LParam lParam) {
  switch (message) {
    case platform::msg::WM_TIMER:
      OnTimer(wParam);
      break;
    case WM_SERIAL_DATA:
      OnSerialData(wParam, lParam);
      break;
    case WM_CAN_DATA:
      OnCanData(wParam, lParam);
      break;
    case WM_PROFIBUS_DATA:
      OnProfibusData(wParam, lParam);
      break;
    case WM_LINK_CONNECT_ACK:
      OnListenerConnectAck(wParam);
      break;
    case WM_LINK_DISCONNECT_ACK:
      OnListenerDisconnectAck();
      break;
    case WM_LINK_RUN_STEP:
      RunStep();
      break;
    case WM_LINK_START_NEXT:
      StartNextRequest();
      break;
    case WM_LINK_LINE_LOST:
      OnLineLost();
      break;
    case WM_LINK_POST_FAILED:
      ui_->ShowMessage(ui_->Text(LinkText::kPostFailed));
      break;
    default:
      break;
  }
  return 0;
}

// A receive error that means the device itself went away (an adapter
// pulled) ends the connection: no request runs or retries on it any more, and
// the user is told once, after the listeners know.
bool CReceiverProtoWnd::CheckLineLost() {
  if (!transport_ || !connected_) return false;
  if (!lineLostText_.empty()) return true;
  lineLostText_ = transport_->LineLostText(*ui_);
  if (lineLostText_.empty()) return false;
  x_queue.Halt();
  window_->post(WM_LINK_LINE_LOST, 0, 0);
  return true;
}

// The listeners hear of the disconnect first (and cancel what they queued);
// the link then closes and says why once; only then do the windows still
// waiting for a request get its end, with the transport error, so that
// their own messages follow the link's instead of covering it.
void CReceiverProtoWnd::OnLineLost() {
  if (!connected_) return;
  const std::string text = lineLostText_;
  if (!listeners_.empty() && notifyFlag_) RunListenerWalk(Walk::Disconnect);
  const std::vector<RequestQueue::OwedCompletion> owed = x_queue.TakeOwed();
  connected_ = false;
  CloseLink();
  ui_->ShowMessage(text);
  for (const RequestQueue::OwedCompletion& c : owed)
    platform::msg::PostMessage(c.target, c.message, iflib::ProtoResult::kOverflow, 0);
}

void CReceiverProtoWnd::OnTimer(WParam id) { x_queue.OnTimer(id); }

void CReceiverProtoWnd::OnSerialData(WParam session, LParam lParam) {
  incoming_.clear();
  if (!transport_ || !transport_->TakeReceived(session, incoming_)) return;  // an earlier session's
  if (lParam == 0 && CheckLineLost()) return;
  x_queue.OnReceived(incoming_, lParam == 0);
}

namespace {
// The text of the first status bit found, in this order; 0 for none.
int CanStatusText(std::uint32_t bits) {
  if (bits & platform::can::CanStatus::kBusOff) return LinkText::kCanBusOff;
  if (bits & platform::can::CanStatus::kErrorPassive) return LinkText::kCanErrorPassive;
  if (bits & platform::can::CanStatus::kErrorWarning) return LinkText::kCanErrorWarning;
  if (bits & platform::can::CanStatus::kOverrun) return LinkText::kCanOverrun;
  return 0;
}
}  // namespace

// Frame records, or (lParam 0) a status report of the CAN transport: the
// report ends an armed receive with event 1, and the user sees the status
// once the step has returned. A lost bus is told also when nothing waits for
// an answer: the transport receives nothing more (it reports it once).
// Frames lost to a full queue are told once a connection, whenever they
// were lost: receiving goes on, but an answer may have been among them.
void CReceiverProtoWnd::OnCanData(WParam session, LParam lParam) {
  incoming_.clear();
  if (!transport_ || !transport_->TakeReceived(session, incoming_)) return;  // an earlier session's
  x_queue.OnCanRecords(incoming_);
  if (lParam != 0) return;
  const std::uint32_t bits = transport_->TakeStatus(session);
  const bool armed = x_queue.OnCanStatus();
  int text = armed || (bits & platform::can::CanStatus::kBusOff) ? CanStatusText(bits) : 0;
  if (bits & platform::can::CanStatus::kQueueOverflow) {
    if (text == 0 && !framesLostTold_) text = LinkText::kCanOverrun;
    framesLostTold_ = true;
  }
  if (text != 0) ui_->ShowMessage(ui_->Text(text));
}

// --- the initialisation program's connection --------------------------------

int CReceiverProtoWnd::ConnectSerial(const std::string& comPort, const std::string& baudRate,
                                     const std::string& dataBits, const std::string& parity,
                                     const std::string& stopBits, const std::string& handshake,
                                     const std::string& libraryPath, Hwnd parent, int notify) {
  LinkConnection c;
  c.type = LinkType::kSerial;
  c.libraryPath = libraryPath;
  c.parent = parent;
  c.notifyListeners = notify != 0 ? 1u : 0u;
  c.settings = {comPort, baudRate, dataBits, parity, stopBits, handshake, std::string{}};
  return Connect(c);
}

int CReceiverProtoWnd::SetPortBaudRate(int baudRate) {
  if (!transport_ || !window_) return LinkResult::kNoWindow;
  transport_->Close();  // data messages of the old session are refused from now on
  x_queue.DropReceived();
  transport_->SetBaudRate(static_cast<std::uint32_t>(baudRate));
  x_queue.ForgetFirstRequest();
  return transport_->Open(window_->hwnd(), Hwnd::Null);
}

// Data units of the Profibus transport, or (lParam 0) an error report,
// which ends an armed receive with event 1.
void CReceiverProtoWnd::OnProfibusData(WParam session, LParam lParam) {
  incoming_.clear();
  if (!transport_ || !transport_->TakeReceived(session, incoming_)) return;  // an earlier session's
  x_queue.OnProfibusUnits(incoming_);
  if (lParam != 0) return;
  transport_->TakeStatus(session);
  x_queue.OnTransportError();
}

}  // namespace ctrllink
