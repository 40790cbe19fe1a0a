#pragma once
// The data fetch: finds the controllers on the interface chosen in the
// connection list, shows one's identification, and fetches everything a
// controller holds into a new project or into the open one. Each step is one
// link request whose completion message brings the next step; a failure
// after the project or controller was created undoes it. The dialog
// (DataFetchView) only shows what this object decides; the project side
// comes through DataFetchHost.
//
// The link is connected only while requests of the fetch run: every end of
// a search, a query, an identification, the fetch and every abort
// disconnects.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "iflib/contract/ProtoBuilders.h"
#include "link/core/DataFetchHost.h"
#include "link/core/LinkConnection.h"
#include "platform/msg/Clock.h"
#include "platform/msg/MessageWindow.h"
#include "records/BusTabelle.h"

class CParamDefTabelle;

namespace ctrllink {

class CReceiverProtoWnd;
class DataFetchView;

class DataFetchChain {
 public:
  // All three must outlive the chain; the view may be set later.
  DataFetchChain(CReceiverProtoWnd& link, DataFetchHost& host, platform::msg::Clock* clock = nullptr);
  ~DataFetchChain();
  DataFetchChain(const DataFetchChain&) = delete;
  DataFetchChain& operator=(const DataFetchChain&) = delete;

  void SetView(DataFetchView* view) { x_view = view; }

  // FetchStart::kSearch: the presence check over the search range;
  // kQueryDefault: the identification of the interface's default address.
  // Opens the dialog when the first request is under way.
  void Connect(int mode);
  // The buttons: show the selected controller's identification, or fetch it.
  void OnShowIdentification();
  void OnFetchIntoProject();
  // The dialog closes: a search, identification or fetch under way stops
  // (its requests cancelled, the link disconnected, and what the fetch
  // created undone), so that the dialog can be closed at any time, also
  // while a request waits on a controller or a line that is gone.
  void Stop();

  // State for the dialog and tests.
  int Busy() const { return x_busy; }
  int Target() const { return x_target; }
  const std::string& Identification() const { return x_identification; }
  platform::msg::Hwnd hwnd() const { return x_window.hwnd(); }

 private:
  using WParam = platform::msg::WParam;
  using LParam = platform::msg::LParam;

  platform::msg::LResult OnMessage(platform::msg::UINT message, WParam code, LParam value);
  // Search and query (DataFetchChain.cpp).
  bool ConnectToSelection();
  int QueuePresence();
  void OnPresenceReply(std::uint32_t code, std::uint32_t value);
  void OnIdentificationRead(std::uint32_t code, std::uint32_t value);
  void EndSearch();
  // Show or fetch.
  void StartIdentification(int kind);
  void OnFetchIdentification(std::uint32_t code, std::uint32_t value);
  bool CheckIdentification(FetchPresets& presets);
  void CreateTarget(const FetchPresets& presets);
  void AbortFetch(const std::string& message);
  void Undo();
  // The chain's steps (DataFetchSteps.cpp).
  void StartBusTable();
  void OnBusTableFetched(std::uint32_t code, std::uint32_t value);
  void StartCurves();
  void OnCurveDefsFetched(std::uint32_t code, std::uint32_t value);
  void OnCurvePointsFetched(std::uint32_t code, std::uint32_t value);
  void StartMachineData(int entry);
  void OnMachineDataFetched(std::uint32_t code, std::uint32_t value);
  void StartNcProgram(int slot);
  void OnNcProgramFetched(std::uint32_t code, std::uint32_t value);
  void KeepNcProgramFiles(const std::string& base);
  void StartSyncRun();
  void OnSyncRunFetched(std::uint32_t code, std::uint32_t value);

  // Texts: a library string, filled placeholders, the interface library's
  // error text of the connected library or of the interface's text file.
  std::string Text(int id) const;
  std::string WithError(int id, std::uint32_t code, std::uint32_t value) const;
  std::string WithFileError(int id, std::uint32_t code, std::uint32_t value) const;
  // 18050 with the code, and the transport's own words when it gave some.
  std::string ConnectFailed(int code) const;
  void Show(const std::string& text) const;
  void SetBusyControls(bool busy);
  void SetStatus(int textId);
  std::string ProgramBase(int slot) const;

  CReceiverProtoWnd& x_link;
  DataFetchHost& x_host;
  DataFetchView* x_view = nullptr;
  platform::msg::MessageWindow x_window;

  LinkConnection x_connection;  // of the chosen interface
  std::string x_textFile;       // the interface's text file in the program folder
  int x_scanAddress = 0;
  int x_lastAddress = 0;
  int x_defaultAddress = 0;
  int x_fetchAddress = 0;
  int x_comPort = 0;
  std::uint32_t x_presence = 0;
  int x_busy = 0;
  int x_fetchKind = 0;
  int x_target = -1;
  std::string x_savedStatus;
  std::string x_identification;
  std::array<char, 2048> x_identBuffer{};
  std::array<std::uint8_t, fieldbus::kBusTableBytes> x_busTable{};
  std::unique_ptr<DataFetchCurves> x_curves;
  std::unique_ptr<CParamDefTabelle> x_definitions;
  std::string x_definitionsPath;
  iflib::ProtoRecordList x_records;
  int x_index = 0;
  std::array<std::uint32_t, 2> x_programSizes{};
  std::uint32_t x_definitionCount = 0;
  int x_programPresent = 0;
};

}  // namespace ctrllink
