#pragma once
// The controller link: one object for the program's whole life. While a
// connection is open it owns the hidden link window (a message target), the
// transport and the interface library; the request queue (RequestQueue)
// runs on that window with the host services that the library's step
// functions act through. Everything runs on the thread that owns it;
// transports only post their data messages.
//
// Requests: a wrapper (CReceiverProtoWndRequests.cpp) builds the request
// with the library in two phases and queues an owned copy; the queue's
// functions here hand on to RequestQueue.
//
// Listeners: windows that depend on the connection register a base message;
// on connect each is told (base, WM_LINK_CONNECT_ACK, link) in registration
// order and answers WM_LINK_CONNECT_ACK to the link window (wParam 0 accept,
// non-zero refuse); on disconnect each gets base + 1 in reverse order and
// answers WM_LINK_DISCONNECT_ACK. A progress dialog stays up meanwhile.

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "iflib/contract/ProtoBuilders.h"
#include "iflib/contract/ProtoHostServices.h"
#include "iflib/contract/ProtoRequest.h"
#include "link/core/CTransport.h"
#include "link/core/LinkConnection.h"
#include "link/core/LinkUi.h"
#include "link/core/RequestQueue.h"
#include "platform/dynlib/Library.h"
#include "platform/msg/Clock.h"
#include "platform/msg/MessageWindow.h"

namespace ctrllink {

class CBusTableFallback;
class CTerminalHandOver;

class CReceiverProtoWnd {
 public:
  using Hwnd = platform::msg::Hwnd;
  using TransportFactory = std::function<std::unique_ptr<CTransport>(const LinkConnection&)>;

  // `ui` and `clock` must outlive the link; null: headless texts and boxes,
  // the default clock.
  explicit CReceiverProtoWnd(LinkUi* ui = nullptr, platform::msg::Clock* clock = nullptr);
  ~CReceiverProtoWnd();
  CReceiverProtoWnd(const CReceiverProtoWnd&) = delete;
  CReceiverProtoWnd& operator=(const CReceiverProtoWnd&) = delete;

  // --- set-up by the application -------------------------------------------
  void SetUi(LinkUi* ui);
  LinkUi& Ui() { return *ui_; }
  // The current controller's bus address at the moment a request is queued.
  void SetStationProvider(std::function<std::uint8_t()> provider) { station_ = std::move(provider); }
  // The text file of the current controller; default: beside the library of
  // the last connection, with the language prefix.
  void SetTextFileLocator(std::function<std::string()> locator) { textFile_ = std::move(locator); }
  void SetLanguagePrefix(std::string prefix) { languagePrefix_ = std::move(prefix); }
  // Creates the transport for a connection; the default makes CKvxTty for
  // type 1, CKvxCan for types 2 and 3 and CProfibusWnd for type 4.
  void SetTransportFactory(TransportFactory factory) { transportFactory_ = std::move(factory); }
  // Where StatusHolen shows that the library has no status export.
  void SetStatusTextSink(std::function<void(int textId)> sink) { statusTextSink_ = std::move(sink); }
  void SetAskBeforeWarnings(int flag) { askBeforeWarnings_ = flag != 0; }

  // --- connection ----------------------------------------------------------
  int Connect(const LinkConnection& connection);
  void Disconnect();
  void CloseLink();
  int IsConnected() const { return connected_ ? 1 : 0; }
  // Why the last Connect could not open the transport, in words; empty when
  // it opened or the transport had nothing to say.
  const std::string& ConnectFailureText() const { return connectFailureText_; }
  int HasExport(const std::string& decoratedName) const;
  Hwnd GetSafeHwnd() const { return window_ ? window_->hwnd() : Hwnd::Null; }
  CTransport* GetTransport() const { return transport_.get(); }

  void RegisterLinkListener(Hwnd window, std::uint32_t baseMessage);
  int UnregisterLinkListener(Hwnd window, std::uint32_t baseMessage);

  // --- queue ---------------------------------------------------------------
  void QueueRequest(OwnedRequest request) { x_queue.QueueRequest(std::move(request)); }
  void QueueRequestGroup(std::vector<OwnedRequest> requests) {
    x_queue.QueueRequestGroup(std::move(requests));
  }
  int CancelRequest(Hwnd window, std::uint32_t message) { return x_queue.CancelRequest(window, message); }
  int CancelRequestsOfWindow(Hwnd window) { return x_queue.CancelRequestsOfWindow(window); }
  int CancelRequestGroup(Hwnd window, std::uint32_t message) {
    return x_queue.CancelRequestGroup(window, message);
  }
  void ClearQueue() { x_queue.ClearQueue(); }
  std::size_t QueuedCount() const { return x_queue.QueuedCount(); }

  // --- texts of the interface library ---------------------------------------
  std::string TextFilePath() const;
  int FormatError(std::uint32_t code, std::uint32_t value, std::string& text) const;
  int FormatErrorFromFile(std::uint32_t code, std::uint32_t value, const std::string& path,
                          std::string& text) const;
  int FormatWarning(std::uint32_t code, std::string& text) const;
  int FormatStatusText(int byteIndex, int bitMask, std::string& text) const;
  int FormatRecordingText(std::uint32_t code, std::string& text) const;

  // --- request wrappers (0 queued; 5, 6, 7 or the library's build code) ------
  int StatusHolen(Hwnd target, std::uint32_t message, void* result, std::uint32_t size, int kind);
  int ProjektKennungHolen(Hwnd target, std::uint32_t message, void* result, std::uint32_t size, int kind,
                          std::uint8_t station);
  int SoftwareReset(Hwnd target, std::uint32_t message, int kind);
  int HoleAktuelleNCZeile(Hwnd target, std::uint32_t message, void* result, std::uint32_t size, int axis,
                          int kind);
  int PruefenObSteuerungVorhanden(Hwnd target, std::uint32_t message, std::uint8_t station,
                                  std::uint32_t* presence);
  int HoleStatusAuf(Hwnd target, std::uint32_t message, void* result, int kind);
  int AufzeichEnde(Hwnd target, std::uint32_t message, int kind);
  int HoleEinstellAuf(Hwnd target, std::uint32_t message, void* result, int kind);
  int HoleDatenAuf(Hwnd target, std::uint32_t message, void* result, int kind);
  int KurvenDefHolen(Hwnd target, std::uint32_t message, KurvenDaten* curves, std::uint32_t count, int kind);
  int KurvenDefPunkteHolen(Hwnd target, std::uint32_t message, KurvenDaten* curves, std::uint32_t count,
                           int kind);
  int KurvenSenden(Hwnd target, std::uint32_t message, int mode, KurvenDaten* curves, int count, int kind);
  int BustabelleHolen(Hwnd target, std::uint32_t message, void* result, std::uint32_t size, int kind);
  int BustabelleSenden(Hwnd target, std::uint32_t message, const std::uint8_t* table, int length, int option,
                       int kind);
  int GleichlaufEinstellungenHolen(Hwnd target, std::uint32_t message, void* result, int kind);
  int SetzenEinAusSchalten(Hwnd target, std::uint32_t message, int on, int kind);
  // Parameter values: the read stores each value in its list entry, so the
  // list is also the result and must live until the completion message.
  int ParameterLesen(Hwnd target, std::uint32_t message, iflib::ProtoKanalListe& list, int withVL, int kind);
  int ParameterSchreiben(Hwnd target, std::uint32_t message, const AufzeichnungsKanalDef& parameter,
                         double value, int kind);
  int ParaListeSchreiben(Hwnd target, std::uint32_t message, const iflib::ProtoKanalListe& list,
                         const std::vector<double>& values, int kind);
  // I/O flags: word 0 the output switch state, then the list's flag words.
  int EAMerkerLesen(Hwnd target, std::uint32_t message, const iflib::ProtoKanalListe& list,
                    std::uint32_t* words, std::uint32_t wordCount, int withVL, int kind);
  int EAMerkerSchreiben(Hwnd target, std::uint32_t message, const AufzeichnungsKanalDef& flag, int setFlag,
                        int kind);
  int IniAufzeichnung(Hwnd target, std::uint32_t message, const AufzeichnungsVorgabe& setup, int kind);
  // R-parameter ("R") and machine-data ("M") values; the fetch writes into
  // the listed records, which must live until the completion message.
  int RMWerteHolen(Hwnd target, std::uint32_t message, const char* rmKind, iflib::ProtoRecordList& records,
                   const std::string& name, int set, int kind);
  int RMWerteSenden(Hwnd target, std::uint32_t message, const char* rmKind,
                    const iflib::ProtoRecordList& records, const std::string& name, int set, int kind);
  // Groups of two requests with one completion message: the NC program,
  // then its R-parameter definitions.
  int SendeNCProgramm(Hwnd target, std::uint32_t message, const std::string& program,
                      const iflib::ProtoRecordList& definitions, const std::string& definitionName,
                      int definitionMode, int programType, int archiveFlag, int sourceFlag,
                      const std::string& archive);
  // `result` receives the program file length and the archive size (two
  // words), `definitionsResult` the number of definitions written.
  int HoleNCProgrammZip(Hwnd target, std::uint32_t message, const std::string& programPath,
                        const std::string& archivePath, const std::string& definitionsFile,
                        std::uint32_t* result, std::uint32_t size, std::uint32_t* definitionsResult,
                        int programType);

  // --- the initialisation program's additions ------------------------------
  // Which of the two definitions-send exports a program tries first; the
  // other serves when the library lacks it.
  enum class DefinitionsExport { NewerFirst, OlderFirst };
  void SetDefinitionsExportOrder(DefinitionsExport order) { x_definitionsOrder = order; }
  // Connect with a serial connection; listeners are told only when notify
  // is non-zero (the initialisation program registers none and passes 0).
  int ConnectSerial(const std::string& comPort, const std::string& baudRate, const std::string& dataBits,
                    const std::string& parity, const std::string& stopBits, const std::string& handshake,
                    const std::string& libraryPath, Hwnd parent, int notify);
  // Re-opens the port at another rate on the same connection: data still
  // waiting from the old session is dropped, the next request is again the
  // first one, queued requests stay. The transport's open code (0 opened).
  int SetPortBaudRate(int baudRate);
  int SetzeBaudrate(Hwnd target, std::uint32_t message, const std::string& baudRate, char mode);
  // mode 1 starts the initialisation mode, 0 ends it.
  int StartEndeInit(Hwnd target, std::uint32_t message, int mode, int axisCount);
  int SendeStoermDialogm(Hwnd target, std::uint32_t message, const std::string& path);
  // The older export takes the date identifier alone.
  int ProjektKennungSenden(Hwnd target, std::uint32_t message, const std::string& dateIdentifier,
                           const std::string& controllerType, const std::string& folderName);
  int SendeProzessMaske(Hwnd target, std::uint32_t message, const std::string& path);
  // The extra value goes only to the newer export.
  int RMDefSenden(Hwnd target, std::uint32_t message, const char* rmKind, const iflib::ProtoRecordList& table,
                  const std::string& fileName, int axis, int extra);
  int GleichlaufEinstellungenSenden(Hwnd target, std::uint32_t message, const GleichlaufDaten& group,
                                    int kind);
  // The reply lands in `reply` (at most `size` bytes).
  int MonitorKommandoAusfuehren(Hwnd target, std::uint32_t message, const std::string& command, char* reply,
                                std::uint32_t size);

  // The bus-table transfer through the terminal program, for libraries
  // without the bus-table exports, and the port's hand-over for it.
  CBusTableFallback& BusTableFallback() { return *busFallback_; }
  CTerminalHandOver& TerminalHandOver() { return *terminal_; }

  // Host services table handed to every step function (host = the queue).
  static const iflib::ProtoHostServices& Services() { return RequestQueue::Services(); }

  // --- engine (public for the message handler and tests only) --------------
  void StartNextRequest() { x_queue.StartNextRequest(); }
  void RunStep() { x_queue.RunStep(); }

 private:
  struct Listener {
    Hwnd window;
    std::uint32_t base;
    bool removed;
  };
  enum class Walk { None, Connect, Rollback, Disconnect };

  platform::msg::LResult OnMessage(platform::msg::UINT message, platform::msg::WParam wParam,
                                   platform::msg::LParam lParam);
  void OnTimer(platform::msg::WParam id);
  void OnSerialData(platform::msg::WParam session, platform::msg::LParam lParam);
  void OnCanData(platform::msg::WParam session, platform::msg::LParam lParam);
  void OnProfibusData(platform::msg::WParam session, platform::msg::LParam lParam);
  void OnListenerConnectAck(platform::msg::WParam refused);
  void OnListenerDisconnectAck();
  void AbandonConnectWalk();
  bool CheckLineLost();
  void OnLineLost();

  std::unique_ptr<CTransport> CreateTransport(const LinkConnection& connection) const;
  void RunListenerWalk(Walk walk);
  bool NotifyNext(int step);
  void EndWalk();
  void PurgeListeners();

  std::uint8_t CurrentStation() const { return station_ ? station_() : 0; }
  int AskWarning(int code);
  // Looks the export up, runs build 0 and build 1 and handles a warning.
  template <class Fn, class Call>
  int Build(const char* exportName, Call&& call, OwnedRequest& out);
  static void FillHostFields(OwnedRequest& request, Hwnd target, std::uint32_t message, void* result,
                             std::uint32_t resultSize, int kind, std::uint8_t station);
  int QueueBuilt(OwnedRequest request, Hwnd target, std::uint32_t message, void* result,
                 std::uint32_t resultSize, int kind, std::uint8_t station);
  // Queues two built requests at the end as one group (kinds 3 and 4).
  int QueueBuiltGroup(OwnedRequest first, void* firstResult, std::uint32_t firstSize, OwnedRequest second,
                      void* secondResult, std::uint32_t secondSize, Hwnd target, std::uint32_t message);
  template <class Fn, class Call>
  int Wrap(const char* exportName, Call&& call, Hwnd target, std::uint32_t message, void* result,
           std::uint32_t resultSize, int kind);

  // Set-up.
  std::unique_ptr<LinkUi> ownUi_;
  LinkUi* ui_ = nullptr;
  platform::msg::Clock* clock_ = nullptr;
  std::function<std::uint8_t()> station_;
  std::function<std::string()> textFile_;
  std::function<void(int)> statusTextSink_;
  TransportFactory transportFactory_;
  std::string languagePrefix_ = "d_";
  bool askBeforeWarnings_ = true;
  DefinitionsExport x_definitionsOrder = DefinitionsExport::NewerFirst;

  // Connection.
  std::unique_ptr<platform::msg::MessageWindow> window_;
  std::unique_ptr<CTransport> transport_;
  platform::dynlib::Library library_;
  std::string libraryPath_;
  std::string connectFailureText_;
  std::string lineLostText_;     // set once per connection when its device went away
  bool framesLostTold_ = false;  // frames lost to a full CAN queue were told, once per connection
  bool connected_ = false;
  bool notifyFlag_ = true;
  bool notifying_ = false;
  bool refused_ = false;
  bool cancelled_ = false;  // the user gave up the connect walk
  std::vector<Listener> listeners_;
  Walk walk_ = Walk::None;
  int cursor_ = -1;

  RequestQueue x_queue;
  std::vector<std::uint8_t> incoming_;  // scratch for the bytes taken from the transport

  // Terminal hand-over.
  void CreateTerminalHandOver();
  std::string comPort_;  // of the connection, for the terminal program's command line
  std::unique_ptr<CTerminalHandOver> terminal_;
  std::unique_ptr<CBusTableFallback> busFallback_;
};

}  // namespace ctrllink
