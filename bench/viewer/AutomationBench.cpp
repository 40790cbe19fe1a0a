// The viewer driven by a client and printed:
// - BM_AutomationFill: a client on the session bus fills 8 channels of
//   1,000,000 values in blocks of 10,000 per channel (SetChannelValues with
//   all eight channels per call, through the client library, which hands
//   the values over in shared memory), then the window is painted; goal:
//   under 1.5 s. Needs a session bus (run under dbus-run-session).
// - BM_ReportPdf8x1M: the report page of an 8 x 1,000,000 recording
//   rendered to PDF; goal: under 500 ms.
// Offscreen platform, temporary configuration folder.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <string>

#include "platform/settings/ConfigFolder.h"
#include "viewer/client/DBusRecordingViewerClient.h"
#include "viewer/core/Grafikfilter.h"
#include "viewer/core/Kurven.h"
#include "viewer/ui/KurvanaComServer.h"
#include "viewer/ui/KurvanaConstants.h"
#include "viewer/ui/TKurvanaForm.h"
#include "viewer/ui/TLegendGrid.h"
#include "viewer/ui/TQRForm.h"
#include "viewer/ui/TXYForm.h"
#include "viewer/ui/TZanXYGraph.h"

namespace {

using viewer::client::ViewerReply;

constexpr int kChannels = 8;
constexpr int kSamples = 1'000'000;
// kSamples must stay a multiple of kBlock, since the fill loop sends whole blocks only: 1,000,000
// / 10,000 gives 100 calls of 8 x 10,000 values.
constexpr int kBlock = 10'000;

// Wraps a value so that it travels as the D-Bus type "variant" and not as its bare type.
QVariant variant(const QVariant& v) { return QVariant::fromValue(QDBusVariant(v)); }

// Makes the asynchronous Call synchronous by running a local event loop until the reply arrives.
// The callback writes to locals by reference, so they must live until exec() returns, and it must
// fire inside exec(): a quit() before that is lost. The server lives in this same thread, so this
// loop also lets it answer.
ViewerReply callAndWait(viewer::client::RecordingViewerClient& client, const char* method,
                        const QVariantList& args) {
  ViewerReply reply;
  QEventLoop loop;
  client.Call(QString::fromLatin1(method), args, [&](const ViewerReply& r) {
    reply = r;
    loop.quit();
  });
  loop.exec();
  return reply;
}

// One window of eight channels with room for every sample; their handles.
QList<int> emptyRecording(viewer::client::RecordingViewerClient& client, int& window) {
  window = callAndWait(client, "NewGraphics", {1.0, 0.0, QString(), QString(), QString(), 0}).value.toInt();
  QList<int> channels;
  for (int c = 0; c < kChannels; ++c)
    channels << callAndWait(client, "AddChannel",
                            {window, QStringLiteral("K%1").arg(c), QStringLiteral("bar"), 1, 0, QString(),
                             QStringLiteral("EF10.3")})
                    .value.toInt();
  // Option 2 makes the value arrays up to the last sample and stores nothing.
  callAndWait(client, "SetChannelValues",
              {window, variant(channels.front()), variant(1.0), double(kSamples - 1),
               variant(QVariant::fromValue(QList<double>{0.0})), 2});
  return channels;
}

// Server and client share one process and thread but use separate bus connections. The timed part
// covers making the values, sending them, painting and checking the last one; opening and closing
// the window are left out.
void BM_AutomationFill(benchmark::State& state) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Registering fails too when another process already owns the name, so the client cannot end up
  // filling a foreign viewer.
  if (!bus.isConnected() || !bus.registerService(QString::fromLatin1(viewer::ui::kBusName))) {
    state.SkipWithError("no session bus of our own (run under dbus-run-session)");
    return;
  }
  // The nested list needs its D-Bus marshalling registered before a call carries it.
  qDBusRegisterMetaType<QList<QList<double>>>();
  QTemporaryDir dir;
  platform::settings::setConfigFolder(dir.filePath(QStringLiteral("config")));
  viewer::ui::TKurvanaForm form(QStringLiteral("/opt/kurvana/Kurvana"));
  form.resize(1200, 900);
  form.show();
  viewer::ui::KurvanaComServer server(form, bus);
  server.registerOnBus();
  // sessionBus() is one shared connection; a named one of its own makes the client a separate peer
  // on the bus.
  const QDBusConnection clientBus =
      QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("bench"));
  {
    // The client lives in this inner block so that it is gone before its connection is closed by
    // name below.
    viewer::client::DBusRecordingViewerClient client(clientBus);
    QList<QList<double>> values(kChannels, QList<double>(kBlock));
    const QList<double> factors(kChannels, 1.0);
    for (auto _ : state) {
      state.PauseTiming();
      int window = 0;
      const QList<int> channels = emptyRecording(client, window);
      state.ResumeTiming();
      for (int start = 0; start < kSamples; start += kBlock) {
        for (int c = 0; c < kChannels; ++c)
          for (int i = 0; i < kBlock; ++i) values[c][i] = std::sin((start + i) * 0.001 * (c + 1));
        // A fresh reply and loop per block: the next block is sent only after the previous one is
        // answered.
        ViewerReply r;
        QEventLoop loop;
        client.SetChannelValues(window, channels, factors, double(start), values, 0,
                                [&](const ViewerReply& a) {
                                  r = a;
                                  loop.quit();
                                });
        loop.exec();
        if (!r.ok || !r.value.toBool()) {
          state.SkipWithError("a block was not stored");
          break;
        }
      }
      // The charts are notified before the repaint, and repaint() paints at once instead of
      // queueing, so the frame counts in the measured time.
      server.Com().NotifyCharts();
      viewer::ui::TXYForm* w = server.Com().Window(window);
      w->Chart().repaint();
      // The last sample of the last channel comes with the final block: index 999,999 of channel 7
      // must be sin(999,999 * 0.001 * 8).
      const double last = w->Chart().Kurven().Kurve(kChannels - 1)->Rohwert(kSamples - 1);
      if (std::abs(last - std::sin((kSamples - 1) * 0.001 * kChannels)) > 1e-9)
        state.SkipWithError("wrong value");
      state.PauseTiming();
      w->SetModified(false);
      w->close();
      QApplication::processEvents();
      state.ResumeTiming();
    }
    // Three rounds of 8 x 1,000,000 count as 24,000,000 values.
    state.SetItemsProcessed(state.iterations() * kChannels * kSamples);
  }
  QDBusConnection::disconnectFromBus(QStringLiteral("bench"));
  bus.unregisterService(QString::fromLatin1(viewer::ui::kBusName));
  platform::settings::setConfigFolder(QString());
}
BENCHMARK(BM_AutomationFill)->Unit(benchmark::kMillisecond)->Iterations(3);

// The recording is written and opened once, before the loop; only the PDF output is timed.
void BM_ReportPdf8x1M(benchmark::State& state) {
  QTemporaryDir dir;
  platform::settings::setConfigFolder(dir.filePath(QStringLiteral("config")));
  const QString path = dir.filePath(QStringLiteral("big.GRF"));
  {
    // The scope frees the 64,000,000 bytes of samples before the viewer loads its own copy from
    // the file.
    viewer::TKurven set;
    // The length is set before the curves are filled, as the loop below writes kSamples values
    // straight into each array.
    set.WerteanzahlAendern(true, kSamples);
    set.SetZeitabstand(1.0);
    for (int c = 0; c < kChannels; ++c) {
      viewer::TKurve* k = set.Hinzufuegen();
      k->SetName("Kanal " + std::to_string(c));
      double* v = k->WerteDaten();
      for (int i = 0; i < kSamples; ++i) v[i] = std::sin(i * 0.001 * (c + 1)) * 100.0;
    }
    viewer::SaveRecording(set, path.toStdString());
  }
  viewer::ui::TKurvanaForm form(QStringLiteral("/opt/kurvana/Kurvana"));
  form.resize(1200, 900);
  form.show();
  viewer::ui::TXYForm* window = form.OpenRecording(path);
  // Handles events pending from opening the window, so they don't fall into the first timed round.
  QApplication::processEvents();
  const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
  for (auto _ : state) {
    // The null test comes first, so a recording that failed to open ends as "no report" and is
    // never dereferenced.
    if (!window || !form.Report().PrintToPdf(*window, pdf) || QFileInfo(pdf).size() == 0) {
      state.SkipWithError("no report");
      break;
    }
  }
  platform::settings::setConfigFolder(QString());
}
BENCHMARK(BM_ReportPdf8x1M)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  // Must precede the QApplication, whose constructor picks the platform plugin.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Built before the benchmarks run and destroyed after them, as their widgets need a living
  // application object.
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
