/*
 * Looks for controllers on a line and fetches one of them into a project, as a chain of queued
 * requests. Connect starts a search or a single identification read; StartIdentification reads the
 * identification of the selected address, to show it or to fetch by it. Each completion arrives at
 * x_window, where OnMessage picks the handler that takes the result and starts the next step or
 * ends the chain. x_busy gates both new starts and incoming messages, and x_target records what
 * Undo has to remove. A fetch that passes CheckIdentification goes on through CreateTarget to
 * StartBusTable.
 */
#include "link/core/DataFetchChain.h"

#include <cstring>

#include "iflib/contract/ProtoRequest.h"
#include "link/core/CReceiverProtoWnd.h"
#include "link/core/ConnectionList.h"
#include "link/core/DataFetchConstants.h"
#include "link/core/DataFetchView.h"
#include "link/core/IdentificationItems.h"
#include "link/core/LibraryTextFile.h"
#include "platform/fs/Fs.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/text/Text.h"
#include "records/CParamDefTabelle.h"

namespace ctrllink {

namespace {

using platform::text::fillPlaceholders;

std::string threeDigits(int address) { return platform::text::format("%.3d", address); }

// Folder names from a controller are single plain names (the same rule as
// for every other source of folder names).
bool isPlainFolderName(const std::string& name) {
  constexpr std::size_t kFolderNameChars = 30;
  if (name.empty() || name.size() > kFolderNameChars || name == "." || name == "..") return false;
  // Read as unsigned char so that bytes from 0x80 up (letters outside ASCII) pass; as signed
  // values they would be negative and fall under the 0x20 test.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?') return false;
  return true;
}

}  // namespace

DataFetchChain::DataFetchChain(CReceiverProtoWnd& link, DataFetchHost& host, platform::msg::Clock* clock)
    : x_link(link),
      x_host(host),
      x_window([this](platform::msg::UINT m, WParam w, LParam l) { return OnMessage(m, w, l); }, clock) {}

// Queued requests were given the window handle and pointers to x_identBuffer and x_presence, so
// they must go before these members do.
DataFetchChain::~DataFetchChain() { x_link.CancelRequestsOfWindow(x_window.hwnd()); }

platform::msg::LResult DataFetchChain::OnMessage(platform::msg::UINT message, WParam code, LParam value) {
  const auto c = static_cast<std::uint32_t>(code);
  const auto v = static_cast<std::uint32_t>(value);
  if (!x_busy) return 0;  // of a step that was stopped
  switch (message) {
    case WM_DH_PRESENCE_DONE:
      OnPresenceReply(c, v);
      break;
    case WM_DH_IDENT_DONE:
      OnIdentificationRead(c, v);
      break;
    case WM_DH_FETCH_IDENT_DONE:
      OnFetchIdentification(c, v);
      break;
    case WM_DH_BUSTABLE_DONE:
      OnBusTableFetched(c, v);
      break;
    case WM_DH_CURVEDEFS_DONE:
      OnCurveDefsFetched(c, v);
      break;
    case WM_DH_CURVEPOINTS_DONE:
      OnCurvePointsFetched(c, v);
      break;
    case WM_DH_MDVALUES_DONE:
      OnMachineDataFetched(c, v);
      break;
    case WM_DH_NCPROGRAM_DONE:
      OnNcProgramFetched(c, v);
      break;
    case WM_DH_SYNCRUN_DONE:
      OnSyncRunFetched(c, v);
      break;
    default:
      break;
  }
  return 0;
}

// --- texts -----------------------------------------------------------------------

std::string DataFetchChain::Text(int id) const { return x_link.Ui().Text(id); }

std::string DataFetchChain::WithError(int id, std::uint32_t code, std::uint32_t value) const {
  std::string error;
  x_link.FormatError(code, value, error);
  return Text(id) + "\n\n" + error;
}

std::string DataFetchChain::WithFileError(int id, std::uint32_t code, std::uint32_t value) const {
  std::string error;
  x_link.FormatErrorFromFile(code, value, x_textFile, error);
  return Text(id) + "\n\n" + error;
}

std::string DataFetchChain::ConnectFailed(int code) const {
  std::string text = fillPlaceholders(Text(FetchText::kConnectFailed), {static_cast<long long>(code)});
  if (!x_link.ConnectFailureText().empty()) text += "\n\n" + x_link.ConnectFailureText();
  return text;
}

void DataFetchChain::Show(const std::string& text) const { x_link.Ui().ShowMessage(text); }

void DataFetchChain::SetBusyControls(bool busy) {
  // The flag is set even without a view, because OnMessage and the start functions depend on it.
  // The address buttons also need an entry in the list, the OK button does not.
  x_busy = busy ? 1 : 0;
  if (!x_view) return;
  x_view->EnableButtons(!busy && x_view->AddressCount() > 0);
  x_view->EnableOk(!busy);
}

void DataFetchChain::SetStatus(int textId) {
  if (x_view) x_view->SetStatusText(Text(textId));
}

// --- search and query --------------------------------------------------------------

// The chosen interface of the connection list, with the library and its
// text file from the program folder; listeners are not told.
bool DataFetchChain::ConnectToSelection() {
  ConnectionSelection s;
  ConnectionList* list = x_host.Connections();
  if (!list || !list->GetSelection(s)) return false;
  const std::string library = s.library + ".dll";
  x_textFile = LibraryTextFile::PathFor(x_host.LanguagePrefix(), library);
  x_connection.Set(s.type, platform::programFolder() + "/" + library, platform::msg::Hwnd::Null, 0,
                   std::to_string(s.port), s.baudRate, s.dataBits, s.parity, s.stopBits, s.handshake,
                   s.busSetting);
  x_comPort = s.port;
  // Each call puts the scan back to the first address, so a new search covers the whole range.
  x_scanAddress = s.firstAddress;
  x_lastAddress = s.lastAddress;
  x_defaultAddress = s.defaultAddress;
  return true;
}

void DataFetchChain::Connect(int mode) {
  if (x_busy) return;
  if (!ConnectToSelection()) return;
  const int connected = x_link.Connect(x_connection);
  if (connected != 0) {
    // A port that did not open says why in words (port, device, cause).
    std::string error = x_link.ConnectFailureText();
    if (error.empty())
      x_link.FormatErrorFromFile(static_cast<std::uint32_t>(connected), 0, x_textFile, error);
    Show(fillPlaceholders(Text(FetchText::kConnectFailed), {static_cast<long long>(connected)}) + "\n\n" +
         error);
    return;
  }
  if (x_view) x_view->ClearAddresses();
  int queued = 0;
  if (mode == FetchStart::kSearch) {
    queued = QueuePresence();
  } else {
    // Cleared so that no text of an earlier read is left behind a shorter answer;
    // OnIdentificationRead reads up to the first zero.
    x_identBuffer.fill(0);
    queued = x_link.ProjektKennungHolen(x_window.hwnd(), WM_DH_IDENT_DONE, x_identBuffer.data(),
                                        kIdentificationBytes, iflib::ProtoKind::kOneShot,
                                        static_cast<std::uint8_t>(x_defaultAddress));
  }
  if (queued != 0) {
    // With nothing queued no completion will arrive, so the line is closed here instead of in a
    // handler.
    Show(WithFileError(FetchText::kRequestFailed, static_cast<std::uint32_t>(queued), 0));
    x_link.Disconnect();
    return;
  }
  // OnMessage drops messages while x_busy is 0, so the flag has to be up before the first reply is
  // dispatched.
  SetBusyControls(true);
  if (x_view) {
    x_view->SetStatusText(mode == FetchStart::kSearch ? threeDigits(x_scanAddress) : std::string());
    x_view->Open();
  }
}

int DataFetchChain::QueuePresence() {
  // Cleared for each address, so that the answer of the address before cannot count for this one.
  x_presence = 0;
  return x_link.PruefenObSteuerungVorhanden(x_window.hwnd(), WM_DH_PRESENCE_DONE,
                                            static_cast<std::uint8_t>(x_scanAddress), &x_presence);
}

void DataFetchChain::OnPresenceReply(std::uint32_t code, std::uint32_t value) {
  // A code other than 0 ends the whole search, though the addresses found so far stay listed. Code
  // 0 with x_presence not 1 only leaves this address out.
  if (code != 0) {
    Show(WithFileError(FetchText::kRequestFailed, code, value));
    EndSearch();
    return;
  }
  if (x_presence == 1 && x_view) x_view->AddAddress(threeDigits(x_scanAddress));
  // With a range of 3 to 5, Connect asks 3, the replies queue 4 and 5, and the third reply raises
  // the address to 6 and ends the search. A request that cannot be queued falls through to the
  // same end.
  if (++x_scanAddress <= x_lastAddress) {
    if (x_view) x_view->SetStatusText(threeDigits(x_scanAddress));
    const int queued = QueuePresence();
    if (queued == 0) return;
    Show(WithFileError(FetchText::kRequestFailed, static_cast<std::uint32_t>(queued), 0));
  }
  EndSearch();
}

void DataFetchChain::EndSearch() {
  if (x_view) {
    x_view->SetStatusText(kSearchEndText);
    if (x_view->AddressCount() > 0) x_view->SelectAddress(0);
  }
  x_link.Disconnect();
  SetBusyControls(false);
}

void DataFetchChain::OnIdentificationRead(std::uint32_t code, std::uint32_t value) {
  if (code != 0) {
    Show(WithFileError(FetchText::kRequestFailed, code, value));
  } else {
    // The length is bounded by the buffer, so an answer that fills it without a closing zero is
    // taken whole.
    x_identification.assign(x_identBuffer.data(), ::strnlen(x_identBuffer.data(), x_identBuffer.size()));
    std::string station;
    if (GetIdentItem(x_identification, "a", station) != IdentItem::kAbsent && x_view) {
      x_view->AddAddress(threeDigits(static_cast<int>(platform::text::toLong(station))));
      x_view->SelectAddress(x_view->AddressCount() - 1);
    }
  }
  x_link.Disconnect();
  SetBusyControls(false);
}

// --- show or fetch -------------------------------------------------------------------

void DataFetchChain::OnShowIdentification() { StartIdentification(FetchKind::kShow); }

void DataFetchChain::OnFetchIntoProject() { StartIdentification(FetchKind::kFetch); }

void DataFetchChain::StartIdentification(int kind) {
  if (x_busy || !x_view || x_view->SelectedAddress().empty()) return;
  x_fetchKind = kind;
  // An empty text tells Undo that there is no status to put back, so that of an earlier fetch
  // cannot return.
  x_savedStatus.clear();
  if (!ConnectToSelection()) return;
  const int connected = x_link.Connect(x_connection);
  if (connected != 0) {
    Show(ConnectFailed(connected));
    return;
  }
  x_fetchAddress = static_cast<int>(platform::text::toLong(x_view->SelectedAddress()));
  x_identBuffer.fill(0);
  const int queued = x_link.ProjektKennungHolen(x_window.hwnd(), WM_DH_FETCH_IDENT_DONE, x_identBuffer.data(),
                                                kIdentificationBytes, iflib::ProtoKind::kOneShot,
                                                static_cast<std::uint8_t>(x_fetchAddress));
  if (queued != 0) {
    Show(WithError(FetchText::kIdentificationFailed, static_cast<std::uint32_t>(queued), 0));
    x_link.Disconnect();
    return;
  }
  SetBusyControls(true);
}

void DataFetchChain::OnFetchIdentification(std::uint32_t code, std::uint32_t value) {
  (void)value;
  // The identification already lies in x_identBuffer, so the line is not held while it is checked
  // and the target is created.
  x_link.Disconnect();
  // A fetch stays busy through the checks and the creation, so the buttons stay off and Stop can
  // still undo it.
  if (x_fetchKind == FetchKind::kShow) SetBusyControls(false);
  if (code != 0) {
    // With kNothing the Undo inside AbortFetch removes no project and no controller.
    x_target = FetchTarget::kNothing;
    AbortFetch(Text(FetchText::kIdentificationError));
    return;
  }
  x_identification.assign(x_identBuffer.data(), ::strnlen(x_identBuffer.data(), x_identBuffer.size()));
  if (x_fetchKind == FetchKind::kShow) {
    if (x_view) x_view->ShowIdentification(x_identification, x_textFile);
    return;
  }
  FetchPresets presets;
  if (!CheckIdentification(presets)) return;
  CreateTarget(presets);
}

// The identification must name a known type whose axis entries the value
// sets can carry, an installed firmware, a date identifier and a plain
// folder name that is free in the open project; nothing is created before
// all of them hold.
bool DataFetchChain::CheckIdentification(FetchPresets& p) {
  const std::string& id = x_identification;
  // Shows the reason, undoes the chain and returns false, so that a check can return its result
  // directly.
  const auto refuse = [this](const std::string& message) {
    x_target = FetchTarget::kNothing;
    AbortFetch(message);
    return false;
  };
  std::string firmware;
  // Serves only the message about an unknown type; a missing item is no ground for refusal here.
  GetTrimmedIdentItem(id, "i", firmware);
  if (GetTrimmedIdentItem(id, "t", p.typeName) == IdentItem::kAbsent) return refuse(Text(FetchText::kNoType));
  if (!x_host.IsKnownType(p.typeName))
    return refuse(fillPlaceholders(Text(FetchText::kUnknownType), {p.typeName, p.typeName, firmware}));
  // Item v must be kFound to count; otherwise item i takes its place, and there only kAbsent is
  // refused. An identification without v but with i set to 3.1 is checked as version 3.1.
  if (GetTrimmedIdentItem(id, "v", p.mainVersion) != IdentItem::kFound) {
    if (GetTrimmedIdentItem(id, "i", p.mainVersion) == IdentItem::kAbsent)
      return refuse(fillPlaceholders(Text(FetchText::kNoVersion), {p.mainVersion}));
  }
  if (!x_host.IsInstalledVersion(p.typeName, p.mainVersion))
    return refuse(fillPlaceholders(Text(FetchText::kVersionNotInstalled),
                                   {p.typeName, p.mainVersion, p.mainVersion, p.typeName}));
  if (GetTrimmedIdentItem(id, "p", p.dateIdentifier) == IdentItem::kAbsent)
    return refuse(Text(FetchText::kNoDateIdentifier));
  if (GetTrimmedIdentItem(id, "N", p.folderName) == IdentItem::kAbsent || !isPlainFolderName(p.folderName))
    return refuse(Text(FetchText::kBadFolderName));
  if (const int axes = x_host.TypeAxisCount(p.typeName); axes > kHighestMachineDataSet)
    return refuse(fillPlaceholders(Text(FetchText::kTooManyAxisEntries),
                                   {p.typeName, static_cast<long long>(axes + 1)}));
  // The last check, reached only when all items hold, and skipped while no project is open.
  if (x_host.IsProjectOpen() && x_host.CreateControllerFolder(p.folderName) != 0)
    return refuse(fillPlaceholders(Text(FetchText::kFolderInUse),
                                   {p.folderName, static_cast<long long>(x_fetchAddress)}));
  return true;
}

void DataFetchChain::CreateTarget(const FetchPresets& presets) {
  if (x_view) {
    x_savedStatus = x_view->StatusText();
    SetStatus(FetchText::kCreatingProject);
  }
  int result = 0;
  if (!x_host.IsProjectOpen()) {
    // The target kind tells Undo which removal to call; it is taken back below when the host
    // reports a failure.
    x_target = FetchTarget::kNewProject;
    result = x_host.NewProject(presets);
  } else {
    x_target = FetchTarget::kAddedController;
    result = x_host.AddController(presets);
  }
  if (result != 0) {
    // Nothing was created; nothing is undone.
    x_target = FetchTarget::kNothing;
    const std::vector<platform::text::FormatArg> args{presets.folderName,
                                                      static_cast<long long>(x_fetchAddress)};
    // Result 1 is reported as a cancelled creation, any other non-zero result as a failed one.
    // x_target is already kNothing, so the Undo in AbortFetch closes the chain without removing a
    // target.
    AbortFetch(
        fillPlaceholders(Text(result == 1 ? FetchText::kTargetCancelled : FetchText::kTargetFailed), args));
    return;
  }
  x_host.SetAddressAndPort(x_fetchAddress, x_comPort);
  // A set that a crash cut short in the folder is completed before its
  // files are read (a failure then shows with the first write).
  platform::fs::completeInterruptedWrites(x_host.ControllerFolder());
  StartBusTable();
}

void DataFetchChain::Stop() {
  // Without a running chain nothing is undone, so a target created earlier is not removed.
  if (x_busy) Undo();
}

void DataFetchChain::AbortFetch(const std::string& message) {
  Show(message);
  Undo();
}

void DataFetchChain::Undo() {
  // Requests are cancelled before the collected data is dropped; a message already under way is
  // ignored by OnMessage once x_busy is cleared.
  x_link.CancelRequestsOfWindow(x_window.hwnd());
  x_link.Disconnect();
  SetBusyControls(false);
  x_curves.reset();
  x_definitions.reset();
  x_records.clear();
  if (x_target == FetchTarget::kNewProject) x_host.RemoveNewProject();
  if (x_target == FetchTarget::kAddedController) x_host.RemoveAddedController();
  // Cleared so that a second Undo does not call a removal again.
  x_target = FetchTarget::kNothing;
  if (x_view && !x_savedStatus.empty()) x_view->SetStatusText(x_savedStatus);
}

}  // namespace ctrllink
