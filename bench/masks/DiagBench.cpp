// Process diagnostics.
// Goals: a diagnosis catalogue of 1,000 entries and a list of 256 loaded
// (resolved with their texts) in under 20 ms; cyclic monitoring of 200
// parameters with the in-process simulator answering at full rate, each
// reply handled and the changed values repainted, in under 2 ms offscreen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>

#include <memory>
#include <stdexcept>
#include <string>

#include "link/core/CReceiverProtoWnd.h"
#include "link/core/HeadlessLinkUi.h"
#include "link/core/tests/support/SimTransport.h"
#include "masks/core/CParaListeDlg.h"
#include "masks/core/DiagConstants.h"
#include "masks/ui/CMDIDgFrameWnd.h"
#include "masks/ui/CProzDoc.h"
#include "masks/ui/CProzVW.h"
#include "masks/ui/DiagWindows.h"
#include "platform/msg/ManualClock.h"
#include "platform/profile/Profile.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "project/model/WindowHost.h"
#include "tools/kvxsim/SimController.h"

namespace {

using namespace masks::diag;

// Used both as the upper end of PaAn and as the number of [PAR] sections written, and compared
// with the catalogue's size after loading, so the three cannot drift apart.
constexpr int kCatalogueEntries = 1000;

// A catalogue of plain entries (identifier 0x100 + k, number k) and a list of
// the first `listed` of them with their texts.
struct DiagSample {
  // Declared first and so destroyed last: the files that context points to stay on disk for as
  // long as the sample lives.
  suite::testing::TempFolder folder{"diag-bench"};
  DiagContext context;
  // Writes the definition file first, points context at it, then lets CParaListeDlg write the list
  // file into the same folder. listed must not exceed kCatalogueEntries, or the list would refer
  // to identifiers that the catalogue does not hold.
  explicit DiagSample(int listed) {
    std::string def =
        "[Allg]\r\nName=d_diag.def\r\n[PARA]\r\nPaAn=1 " + std::to_string(kCatalogueEntries) +
        "\r\nTite=Alle\r\nPaAr=a\r\nPaNu=b\r\nAchs=c\r\nSteu=d\r\nPaNa=e\r\nPaEi=f\r\nStel=g\r\n"
        "Nach=h\r\nFTex=i\r\nMaxA=256\r\nHilf=0 dg\r\n";
    for (int k = 1; k <= kCatalogueEntries; ++k) {
      char entry[160];
      // Identifier and number both go out in hex: k = 256 gives Kenn=200 and Wert=100, k = 1000
      // gives Kenn=4e8 and Wert=3e8. The underscore keeps the name one word in the file; the load
      // check expects it back as a blank, "Variable 256".
      std::snprintf(entry, sizeof entry, "[PAR%d]\r\nKenn=%x Variable_%d mm\r\nWert=%x 0 0 8 2 0 0 1 0 0\r\n",
                    k, 0x100 + k, k, k);
      def += entry;
    }
    suite::testing::writeBytes(folder / "d_diag.def", def);
    context.definitionPath = folder / "d_diag.def";
    context.controllerFolder = folder.path();
    ParamListe empty, list;
    // Each reference repeats the identifier and number of catalogue entry k, which is what ties a
    // list row to its text.
    for (int k = 1; k <= listed; ++k) {
      AufzeichnungsKanalDef r;
      r.identifier = static_cast<std::uint32_t>(0x100 + k);
      r.number = static_cast<std::uint32_t>(k);
      r.axis = -1;
      list.append(r, {});
    }
    // Written under kDgIni and kParamList, the same pair that ResolveList reads below. A failure
    // throws because there is no benchmark state here to report to.
    if (CParaListeDlg(context).FillDescriptions(empty, list, folder.path(), kDgIni, kParamList) != 0)
      throw std::runtime_error("sample list not written");
  }
};

// The sample is built before the loop, so writing its files is not measured. A pass is one
// catalogue load and one list resolution, each checked.
void BM_CatalogueAndListLoad(benchmark::State& state) {
  DiagSample sample(256);
  for (auto _ : state) {
    // Without this, passes after the first could be served from the profile cache and would not
    // measure the parsing.
    platform::profile::clearCache();
    CParaListeDlg routines(sample.context);
    ParamListe list;
    if (routines.LoadCatalogue("PARA") != 0 || routines.Catalogue().size() != kCatalogueEntries)
      state.SkipWithError("catalogue not loaded");
    // Index 255 is the 256th and last entry. The size is tested before it, so a short list fails
    // the check and is not read past its end.
    if (routines.ResolveList(list, sample.folder.path(), kDgIni, kParamList) != 0 || list.size() != 256 ||
        list.descs[255].name != "Variable 256")
      state.SkipWithError("list not resolved");
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_CatalogueAndListLoad)->Unit(benchmark::kMillisecond);

// The smallest host the diagnosis windows can be opened with: it hands out the link and the window
// area and has no project. Both pointers are borrowed, so link and area must outlive the host.
class BenchHost : public project::model::WindowHost {
 public:
  BenchHost(ctrllink::CReceiverProtoWnd* link, QMdiArea* area) : x_link(link), x_area(area) {}
  // There is no environment to return a reference to, so a call ends in an exception and not in a
  // half-working benchmark.
  project::model::ProjectEnvironment& Environment() override { throw std::logic_error("no environment"); }
  project::model::CProjKonfig* ProjectConfig() const override { return nullptr; }
  ctrllink::CReceiverProtoWnd* Receiver() const override { return x_link; }
  QMdiArea* WindowArea() const override { return x_area; }
  // The companion arrives by value and is not kept, so it is destroyed when the call ends.
  void AddFrameCompanion(std::unique_ptr<project::model::FrameCompanion>) override {}

 private:
  ctrllink::CReceiverProtoWnd* x_link;
  QMdiArea* x_area;
};

// Delivers what is already posted without waiting for anything. The repeated rounds also reach
// events that handlers post while the earlier ones are delivered.
void pump() {
  for (int i = 0; i < 20; ++i) QCoreApplication::sendPostedEvents();
}

// Runs the whole monitoring path in one thread: simulator, transport, link, document and view. The
// locals are declared in order of dependence, because the link holds pointers to clock and ui and
// its factory refers to sim; destruction in reverse keeps those valid.
void BM_MonitorReplyAndRepaint(benchmark::State& state) {
  DiagSample sample(200);
  tools::kvxsim::SimController sim;
  // Keyed by identifier and number exactly as DiagSample lists them, so each of the 200 monitored
  // parameters exists in the simulator.
  for (int k = 1; k <= 200; ++k) sim.state().parameters[{static_cast<std::uint16_t>(0x100 + k), k}] = k;
  // The loop below takes a pass as done only when the first value has changed, so constant values
  // would not do.
  sim.state().ramp = true;
  platform::msg::ManualClock clock(0);
  ctrllink::HeadlessLinkUi ui;
  ctrllink::CReceiverProtoWnd link(&ui, &clock);
  // The factory ignores the connection it is given, so the serial settings below open no real
  // port. It must be set before Connect.
  link.SetTransportFactory([&sim](const ctrllink::LinkConnection&) {
    return std::make_unique<ctrllink::testing::SimTransport>(&sim);
  });
  link.SetStationProvider([] { return std::uint8_t{1}; });
  ctrllink::LinkConnection c;
  c.Set(ctrllink::LinkType::kSerial, "selvar.dll", platform::msg::Hwnd::Null, 1, "1", "9600", "8", "e", "1",
        "0", "");
  if (link.Connect(c) != 0) return state.SkipWithError("no connection");
  QMdiArea area;
  area.resize(1000, 900);
  area.show();
  BenchHost host(&link, &area);
  masks::ui::DiagWindows windows(host);
  windows.OpenFor(sample.context, 1);
  if (windows.Frames().size() != 1) return state.SkipWithError("no window");
  masks::ui::CMDIDgFrameWnd& frame = *windows.Frames().front();
  // A reference into the document's own list, so the loop sees new values as they arrive. It must
  // not be used after CloseAll.
  const auto& refs = frame.Doc().List().refs;
  for (auto _ : state) {
    const double before = refs[0].value;
    // Simulated time moves in steps of 100, with events delivered after each, until the first
    // value changes. The limit of 50 steps, 5000 in all, ends a pass whose reply does not come;
    // the check below then reports it.
    for (int i = 0; i < 50 && refs[0].value == before; ++i) {
      clock.advance(100);
      pump();
    }
    // repaint paints at once, where update would only post a request, so the painting falls inside
    // the measured pass.
    frame.View().viewport()->repaint();
    if (refs[0].value == before || !frame.Doc().Monitor()->ValuesValid())
      state.SkipWithError("no new values");
  }
  state.SetItemsProcessed(state.iterations() * 200);
  // The windows go first, while the link their monitoring runs over is still connected.
  windows.CloseAll(false);
  link.Disconnect();
}
BENCHMARK(BM_MonitorReplyAndRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out in place of BENCHMARK_MAIN because the widgets need a QApplication that lives
// through all the runs. The platform must be chosen before that object is built, since Qt reads
// the variable in its constructor.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::setProgramFolder(SUITE_PROG_DIR);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
