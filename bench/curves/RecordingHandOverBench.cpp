// A recording's way from the controller to the viewer:
//   BM_RecordingHandOver: from the last data block's completion to "tmp.gra"
//     written and LoadGraphics sent, for 4 channels x 888 values (the value
//     budget); the controller's set-up is stored on the way. Goal: under 20 ms.
//   BM_ViewerShowsHandOver: the viewer loads that "tmp.gra" (LoadGraphics)
//     up to its painted window. Goal: under 150 ms.
// Each round checks the file, the viewer call or the last value shown.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <string>

#include "curves/core/CXYDoc.h"
#include "curves/core/RecordingConstants.h"
#include "curves/core/RecordingHandOver.h"
#include "curves/core/RecordingRun.h"
#include "masks/core/CParaListeDlg.h"
#include "platform/fs/Fs.h"
#include "platform/settings/ConfigFolder.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "viewer/client/FakeRecordingViewerClient.h"
#include "viewer/core/Kurve.h"
#include "viewer/core/Kurven.h"
#include "viewer/ui/TKurvanaCom.h"
#include "viewer/ui/TKurvanaForm.h"
#include "viewer/ui/TLegendGrid.h"
#include "viewer/ui/TXYForm.h"
#include "viewer/ui/TZanXYGraph.h"

namespace {

// Must equal the number of references prepareFolder lists, since fillResult pairs the set-up
// list's references with kChannels value rows; the check on channel 3 in BM_RecordingHandOver also
// counts on four.
constexpr int kChannels = 4;
constexpr int kValues = 888;

// A link that takes every request and answers none: the benchmark posts
// the completion itself.
class QuietLink : public curves::RecordingLink {
 public:
  bool IsConnected() const override { return true; }
  Hwnd LinkWindow() const override { return Hwnd::Null; }
  void RegisterLinkListener(Hwnd, std::uint32_t) override {}
  void UnregisterLinkListener(Hwnd, std::uint32_t) override {}
  int CancelRequest(Hwnd, std::uint32_t) override { return 0; }
  int CancelRequestsOfWindow(Hwnd) override { return 0; }
  int HoleStatusAuf(Hwnd, std::uint32_t, AufzeichnungsStatus*) override { return 0; }
  int IniAufzeichnung(Hwnd, std::uint32_t, const AufzeichnungsVorgabe&) override { return 0; }
  int HoleEinstellAuf(Hwnd, std::uint32_t, AufzeichnungsErgebnis*) override { return 0; }
  // The result pointer stays untouched: the values come from fillResult, not from an answer of the
  // link.
  int HoleDatenAuf(Hwnd, std::uint32_t, AufzeichnungsErgebnis*) override { return 0; }
  int AufzeichEnde(Hwnd, std::uint32_t) override { return 0; }
  std::string ErrorText(std::uint32_t, std::uint32_t) const override { return {}; }
  std::string RecordingText(std::int32_t) const override { return {}; }
};

// RunWaitDialog returns at once, so no dialog holds up the round and no view work enters the
// figure.
class NoView : public curves::RecordingRunView {
 public:
  void RunWaitDialog() override {}
  void CloseWaitDialog() override {}
  void SetRecordingStatus(int) override {}
  void Repaint() override {}
};

// Each channel has its own frequency, so a swapped channel or a shifted row shows in the last
// value: sample(3, 887) is sin(35.48) * 100, about -79.7. At i = 0 all channels are 0, which would
// prove nothing.
double sample(int channel, int i) { return std::sin(i * 0.01 * (channel + 1)) * 100.0; }

AufzeichnungsKanalDef ref(std::uint32_t identifier, std::uint32_t number, std::int8_t axis = -1) {
  AufzeichnungsKanalDef r;
  r.identifier = identifier;
  r.number = number;
  r.axis = axis;
  return r;
}

// A controller folder with the sample catalogue and four channels in "xy.ini".
masks::diag::DiagContext prepareFolder(const suite::testing::TempFolder& folder) {
  folder.put("d_diagnose.def", suite::testing::readBytes(std::string(SUITE_SOURCE_DIR) +
                                                         "/progdata/Beispiele/Demo/Presse/d_diagnose.def"));
  masks::diag::DiagContext c;
  c.definitionPath = folder / "d_diagnose.def";
  c.controllerFolder = folder.path();
  masks::diag::ParamListe list;
  list.refs = {ref(0x11, 0x1234), ref(0x13, 0x2000), ref(0x10, 0x100, 1), ref(0x10, 0x200, 2)};
  // The catalogue has to lie in the folder and the context has to name it before this call, which
  // looks up the descriptions for the four references.
  masks::diag::CParaListeDlg(c).FillDescriptions({}, list, folder.path(), curves::kXyIni,
                                                 curves::kXyChannelList);
  // The context holds paths into the temporary folder, so the callers declare the folder before
  // the document and it outlives it.
  return c;
}

// What the data read leaves in the result block.
void fillResult(curves::CXYDoc& doc) {
  // BM_RecordingHandOver calls this every round, so the last round's block is freed before a new
  // one is allocated.
  doc.FreeResult();
  doc.AllocateChannels(kChannels, kValues, 0);
  AufzeichnungsErgebnis& r = doc.GetResult();
  // Taken from the document's own set-up list, so references and value rows stand in the same
  // order.
  r.channelRefs = doc.SetupList(0).refs;
  r.divider = 1;
  r.timeBase = 0.4;
  r.postTrigger = 100.0;
  for (int k = 0; k < kChannels; ++k)
    for (int i = 0; i < kValues; ++i) r.channels[k].values[i] = sample(k, i);
}

// Document, run and hand-over are built once; each round refills the result block and sends the
// completion message straight to the run. The checks follow the call directly, so the whole
// hand-over has to be done when OnMessage returns.
void BM_RecordingHandOver(benchmark::State& state) {
  suite::testing::TempFolder folder("bench-xy");
  curves::CXYDoc doc(prepareFolder(folder));
  QuietLink link;
  NoView view;
  viewer::client::FakeRecordingViewerClient viewer;
  curves::RecordingHandOver handOver(&viewer);
  handOver.Create();
  curves::RecordingRun run(doc, link, view, handOver, platform::msg::Hwnd::Null);
  for (auto _ : state) {
    state.PauseTiming();
    fillResult(doc);
    // With the old calls and the old file gone, the checks below can only be met by this round's
    // work.
    viewer.calls.clear();
    platform::fs::removeFile(doc.GraPath());
    state.ResumeTiming();
    run.OnMessage(curves::WM_XY_DATA_DONE, 0, 0);
    // The empty test comes first because front() needs an element. The last value is compared
    // exactly: it has to reach the display block as the same double.
    if (viewer.calls.empty() || viewer.calls.front().method != "LoadGraphics" ||
        !platform::fs::exists(doc.GraPath()) ||
        doc.Display().channels[3].values[kValues - 1] != sample(3, kValues - 1)) {
      state.SkipWithError("the recording was not handed over");
      break;
    }
  }
  // One item is one value, so a round counts 4 * 888 = 3552 items.
  state.SetItemsProcessed(state.iterations() * kChannels * kValues);
}
BENCHMARK(BM_RecordingHandOver)->Unit(benchmark::kMillisecond);

// The file is written once, before the timing, by calling the document's steps directly; every
// round then loads that same file into a new window and closes it again.
void BM_ViewerShowsHandOver(benchmark::State& state) {
  suite::testing::TempFolder folder("bench-xy-viewer");
  curves::CXYDoc doc(prepareFolder(folder));
  fillResult(doc);
  doc.StoreControllerSetup();
  doc.TakeOverRecording();
  if (doc.WriteGraFile(doc.GraPath()) != curves::GraWrite::kOk) {
    state.SkipWithError("tmp.gra not written");
    return;
  }
  QTemporaryDir config;
  // Redirected before the form exists, and set back only after the inner block has destroyed the
  // form and its com object.
  platform::settings::setConfigFolder(config.filePath(QStringLiteral("config")));
  {
    viewer::ui::TKurvanaForm form(QStringLiteral("/opt/kurvana/Kurvana"));
    form.resize(1200, 900);
    form.show();
    viewer::ui::TKurvanaCom com(form);
    for (auto _ : state) {
      // Handle 0 means the load failed, so no window is asked for then.
      const qint32 handle = com.LoadGraphics(QString::fromStdString(doc.GraPath()));
      viewer::ui::TXYForm* w = handle != 0 ? com.Window(handle) : nullptr;
      if (!w) {
        state.SkipWithError("not loaded");
        break;
      }
      // repaint() paints before it returns, where update() would only queue the work and leave it
      // out of the measured time.
      w->Chart().repaint();
      // Read back from the loaded curve, which shows that all 888 values of the last channel
      // arrived; the small tolerance allows for the way through the file.
      const double last = w->Chart().Kurven().Kurve(kChannels - 1)->Rohwert(kValues - 1);
      if (std::abs(last - sample(kChannels - 1, kValues - 1)) > 1e-6) state.SkipWithError("wrong value");
      state.PauseTiming();
      // Closing is not timed, and it keeps windows from piling up over the rounds.
      com.CloseGraphics(handle);
      // processEvents() leaves deferred deletions pending, hence the separate call after it.
      QApplication::processEvents();
      // The closed window goes now, not when an event loop would next run.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      state.ResumeTiming();
    }
  }
  platform::settings::setConfigFolder(QString());
}
BENCHMARK(BM_ViewerShowsHandOver)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

// The platform has to be set before QApplication is constructed, because Qt picks its plug-in
// there, and the widgets need the application before the benchmarks run.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
