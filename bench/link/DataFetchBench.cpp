// The whole data fetch of the simulator's sample controller ("Presse",
// station 5: bus table, machine data of three axis entries, two NC programs
// with archives and definitions, the synchronous-run block) through the link
// and the serial interface library, against the in-process simulator on the
// manual clock, so that no wire time counts. Goal: under 100 ms per fetch,
// so that a real fetch is bound by the wire alone. Each pass checks that the
// fetch ended without a message and wrote the programs and the bus table.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "link/core/CReceiverProtoWnd.h"
#include "link/core/CTransport.h"
#include "link/core/ConnectionList.h"
#include "link/core/DataFetchChain.h"
#include "link/core/DataFetchView.h"
#include "link/core/HeadlessLinkUi.h"
#include "link/core/LinkConstants.h"
#include "platform/msg/ManualClock.h"
#include "platform/msg/Messages.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "records/GleichlaufDaten.h"
#include "tools/kvxsim/SimLine.h"
#include "tools/kvxsim/SimSeed.h"

namespace {

namespace fs = std::filesystem;
using platform::msg::Hwnd;
using platform::msg::WParam;

// The line without wire time: what the link writes goes to the simulator,
// whose answers come back as data messages at once.
class LineTransport : public ctrllink::CTransport {
 public:
  // Only a reference is kept, so the line must outlive the transport. The benchmark declares line
  // before link, which therefore is destroyed first.
  explicit LineTransport(tools::kvxsim::SimLine& line) : x_line(line) {}
  // Every opening gets a number of its own, the first being 5001. Data messages carry it, which
  // lets TakeReceived tell those of an earlier opening from current ones.
  int Open(Hwnd receiveWindow, Hwnd) override {
    x_window = receiveWindow;
    x_session = ++s_sessions;
    return 0;
  }
  // Session 0 means closed. Messages already posted cannot be recalled, but with the session gone
  // TakeReceived turns them down, and the chunks they announced are dropped here.
  int Close() override {
    x_session = 0;
    x_chunks.clear();
    return 1;
  }
  // Only the window for which = 0 is held; the caller gets the previous one back and can restore
  // it. Messages posted before the change still go to the old window.
  Hwnd SetNotifyWindow(Hwnd window, int which) override {
    if (which != 0) return Hwnd::Null;
    const Hwnd previous = x_window;
    x_window = window;
    return previous;
  }
  int SetBaudRate(std::uint32_t) override { return 1; }
  platform::msg::UINT GetDataMessage() const override { return ctrllink::WM_SERIAL_DATA; }
  platform::msg::UINT GetWriteMessage() const override { return ctrllink::WM_SERIAL_WRITTEN; }
  std::uint32_t GetReceiveCapacity() const override { return ctrllink::kSerialReceiveCapacity; }
  std::uint32_t GetSendCapacity() const override { return ctrllink::kSerialSendCapacity; }
  std::uint32_t GetReceiveUnit() const override { return 1; }
  std::uint32_t GetFirstRequestAttempts() const override { return ctrllink::kSerialFirstRequestAttempts; }
  int GetConnectText() const override { return ctrllink::LinkText::kSerialConnect; }
  int GetDisconnectText() const override { return ctrllink::LinkText::kSerialDisconnect; }
  int GetEndByteMode() const override { return 0; }
  // The simulator answers inside this call, but the answers are only queued and announced by
  // posted messages. The link thus gets them from the event loop after Write has returned, not in
  // the middle of its own sending. One message is posted for each chunk, matching the one chunk
  // that TakeReceived removes per call.
  int Write(const std::uint8_t* data, std::uint32_t length) override {
    for (std::string& chunk : x_line.receive(std::string(reinterpret_cast<const char*>(data), length))) {
      x_chunks.push_back(std::move(chunk));
      platform::msg::PostMessage(x_window, ctrllink::WM_SERIAL_DATA, x_session, 1);
    }
    return 0;
  }
  // False means a closed line or a message of another session: after reopening as 5002, a late
  // message with 5001 is refused. An empty queue is no error and leaves out as it was. Received
  // bytes are appended, so what out already holds is kept.
  bool TakeReceived(WParam session, std::vector<std::uint8_t>& out) override {
    if (session == 0 || session != x_session) return false;
    if (x_chunks.empty()) return true;
    out.insert(out.end(), x_chunks.front().begin(), x_chunks.front().end());
    x_chunks.pop_front();
    return true;
  }

 private:
  // Shared by all transports, because the factory makes a new one on each call; a counter per
  // object would start again at the same number and let old messages match.
  static inline WParam s_sessions = 5000;
  tools::kvxsim::SimLine& x_line;
  Hwnd x_window = Hwnd::Null;
  WParam x_session = 0;
  std::deque<std::string> x_chunks;
};

// One listed address, nothing shown.
class QuietView : public ctrllink::DataFetchView {
 public:
  void Open() override {}
  void ClearAddresses() override {}
  void AddAddress(const std::string&) override {}
  // Stays 1 even after ClearAddresses, so the chain finds an address without a search result being
  // stored. It goes with SelectedAddress, whose "005" is the station number given to the simulator
  // below.
  int AddressCount() const override { return 1; }
  void SelectAddress(int) override {}
  std::string SelectedAddress() const override { return "005"; }
  void SetStatusText(const std::string&) override {}
  std::string StatusText() const override { return {}; }
  void EnableOk(bool) override {}
  void EnableButtons(bool) override {}
  void ShowIdentification(const std::string&, const std::string&) override {}
};

// A new project of the sample controller's firmware for every fetch.
class BenchHost : public ctrllink::DataFetchHost {
 public:
  // x_list is built from x_root, which works because x_root is declared before it; members are
  // initialised in the order of declaration, not in that of this list.
  BenchHost(fs::path root) : x_root(std::move(root)), x_list((x_root / "TARVOS.ini").string()) {}
  // Gives projects/1, projects/2 and so on. A fresh folder keeps the files of an earlier pass from
  // satisfying the existence checks, and keeps copy_file from meeting a file that is already
  // there. Must be called before each fetch, since Controller() builds on x_project.
  void NextProject() { x_project = x_root / "projects" / std::to_string(++x_count); }
  fs::path Controller() const { return x_project / "Presse"; }

  ctrllink::ConnectionList* Connections() override { return &x_list; }
  std::string LanguagePrefix() const override { return "d_"; }
  // This type and the version 5_22 in the next method match the firmware folder that NewProject
  // copies from; the three have to be changed together.
  bool IsKnownType(const std::string& t) override { return t == "KVX40"; }
  bool IsInstalledVersion(const std::string&, const std::string& v) override { return v == "5_22"; }
  int TypeAxisCount(const std::string&) override { return 2; }
  bool IsProjectOpen() const override { return false; }
  int CreateControllerFolder(const std::string&) override { return 0; }
  // The one method here that creates the controller folder; CreateControllerFolder answers 0
  // without touching the disk. copy_file throws if a source file is absent or the target exists,
  // which would end the benchmark instead of returning a code.
  int NewProject(const ctrllink::FetchPresets&) override {
    const fs::path firmware = fs::path(SUITE_SOURCE_DIR) / "progdata/KVX40/ver5_22";
    fs::create_directories(Controller());
    for (const char* file : {"xk4.md", "1k4.md", "2k4.md", "version.txt"})
      fs::copy_file(firmware / file, Controller() / file);
    return 0;
  }
  int AddController(const ctrllink::FetchPresets&) override { return -2; }
  void RemoveNewProject() override {}
  void RemoveAddedController() override {}
  void SetAddressAndPort(int, int) override {}
  ctrllink::LinkConnection ControllerConnection() override { return x_connection; }
  std::string ControllerFolder() const override { return Controller().string() + "/"; }
  int AxisCount() const override { return 2; }
  // The index is not checked and must be 0 to 2. Index 1 gives 1k4.md here and 1k4.ncp from
  // AxisName.
  std::string AxisDefinitionFile(int i) const override { return kNames[i] + ".md"; }
  std::string AxisName(int i) const override { return kNames[i] + ".ncp"; }
  void SetAxisActive(int, bool) override {}
  std::unique_ptr<ctrllink::DataFetchCurves> CreateCurveDocument() override { return nullptr; }
  // Answers 0 and leaves the archive packed, so unpacking is not part of the measured time and the
  // benchmark looks for 1k4.zip itself.
  int UnpackArchive(const std::string&) override { return 0; }
  void StoreArchiveArea(const ctrllink::ArchiveArea&) override {}
  void DeleteFiles(const std::string&) override {}
  int UpdateRParamWindows() override { return 0; }
  GleichlaufDaten& SyncRunGroup() override { return x_group; }
  int FinishProject() override { return 0; }

  ctrllink::LinkConnection x_connection;

 private:
  static inline const std::string kNames[] = {"xk4", "1k4", "2k4"};
  fs::path x_root;
  fs::path x_project;
  int x_count = 0;
  ctrllink::ConnectionList x_list;
  GleichlaufDaten x_group;
};

void BM_WholeDataFetch(benchmark::State& state) {
  // QCoreApplication keeps references to argc and argv, so they must live as long as it does. The
  // function runs once per repetition and more, hence the test for an existing instance.
  static int argc = 1;
  static char name[] = "bench_data_fetch";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  platform::setProgramFolder(SUITE_PROG_DIR);

  suite::testing::TempFolder root("data-fetch-bench");
  // Has to be on disk before Connections()->Read() below. The address range of the fetch is
  // narrowed to 5 alone, the simulator's station, although the interface itself allows 0 to 31.
  suite::testing::writeBytes(root / "TARVOS.ini",
                             "[DatenHolen]\r\nAnzahlSchnittstellen=1\r\nAusgewaehlteSteuerung=1\r\n"
                             "NrSchnittstelle=1\r\nMinAdresse=5\r\nMaxAdresse=5\r\n[Schnittstelle1]\r\n"
                             "Anzeige=COM\r\nNameSchnittstelle=COM\r\nMinNrSchnittstelle=1\r\n"
                             "MaxNrSchnittstelle=8\r\nMinAdresse=0\r\nMaxAdresse=31\r\nDefaultAdresse=5\r\n"
                             "Einstellungen=9600 n 8 1 selvar 0\r\n");
  tools::kvxsim::SimState presse;
  presse.station = 5;
  std::string error;
  if (tools::kvxsim::seedFromController(presse, std::string(KVXSIM_SAMPLE_DATA) + "/Presse", error) != 0) {
    state.SkipWithError(error.c_str());
    return;
  }
  tools::kvxsim::SimLine line({presse});
  BenchHost host(root.path());
  host.Connections()->Read();
  host.x_connection.Set(ctrllink::LinkType::kSerial, "selvar.dll", Hwnd::Null, 0, "1", "9600", "8", "n", "1",
                        "0", "");
  // Link and chain share this clock, so their time passes only through advance() in the loop
  // below.
  platform::msg::ManualClock clock(0);
  ctrllink::HeadlessLinkUi ui;
  ctrllink::CReceiverProtoWnd link(&ui, &clock);
  link.SetStationProvider([] { return std::uint8_t{5}; });
  link.SetTransportFactory(
      [&](const ctrllink::LinkConnection&) { return std::make_unique<LineTransport>(line); });
  QuietView view;
  ctrllink::DataFetchChain chain(link, host, &clock);
  chain.SetView(&view);

  for (auto _ : state) {
    host.NextProject();
    chain.OnFetchIntoProject();
    // Waiting messages are delivered before the clock moves on by one idle interval, so an answer
    // already there is handled before a timeout can run out. The limit on turns makes a fetch that
    // hangs end as an error.
    for (int turn = 0; turn < 100000 && chain.Busy(); ++turn) {
      QCoreApplication::sendPostedEvents();
      clock.advance(ctrllink::kIdleIntervalMs);
    }
    // Delivers what the last turn may still have posted, so that a late message is seen by the
    // checks.
    QCoreApplication::sendPostedEvents();
    // The messages are not cleared between passes; none is needed, as the first one ends the loop,
    // and its text becomes the reported error.
    if (chain.Busy() || !ui.messages.empty() || !fs::exists(host.Controller() / "xk4.cod") ||
        !fs::exists(host.Controller() / "1k4.zip") || !fs::exists(host.Controller() / "bustabelle.abs")) {
      state.SkipWithError(ui.messages.empty() ? "the fetch did not complete" : ui.messages.front().c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  platform::setProgramFolder("");
}

BENCHMARK(BM_WholeDataFetch)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
