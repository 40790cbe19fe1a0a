// The viewer's automation object, its D-Bus method handlers called without a
// bus: the input is a sequence of calls, each a byte that picks the method
// and the method's arguments (numbers, texts, value blocks, a sealed memory
// file of values). Window and channel handles are mostly ones earlier calls
// returned, sometimes any number. Files are saved and loaded in the scratch
// area only; message boxes answer No.

#include <QApplication>
#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>

#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <iterator>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/settings/ConfigFolder.h"
#include "platform/ui/MessageBox.h"
#include "tools/fuzz/FuzzInput.h"
#include "tools/fuzz/FuzzTempDir.h"
#include "viewer/client/SharedValueBlocks.h"
#include "viewer/ui/KurvanaComServer.h"
#include "viewer/ui/TKurvanaForm.h"

namespace {

using viewer::ui::ChannelBlocks;
using viewer::ui::KurvanaComServer;

// Bounds the time one input can take; a shorter input ends its sequence earlier, as soon as the
// reader is empty.
constexpr int kMaxCalls = 64;
constexpr std::size_t kMaxValues = 64;
// The files a sequence may save and load, in the scratch area.
constexpr const char* kFiles[] = {"a.grf", "b.gra", "c.grf", "d"};

// The application, main window and automation object that serve the whole process. They are built
// once because a Qt program can hold only one QApplication. The form is declared before the server
// that refers to it, so the server is destroyed first.
struct Viewer {
  std::unique_ptr<viewer::ui::TKurvanaForm> form;
  std::unique_ptr<KurvanaComServer> server;
  Viewer() {
    // Must be set before the QApplication is constructed, which is when Qt chooses its platform
    // plugin; "offscreen" needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv for its whole life, so they are static and
    // outlast this constructor.
    static int argc = 1;
    static char name[] = "fuzz_viewer_automation";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    const std::string dir = fuzz::scratch().path().string();
    platform::settings::setConfigFolder(QString::fromStdString(dir + "/config"));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dir + "/data"));
    platform::ui::setMessageHook([](const platform::ui::MessageRequest&) { return platform::ui::kIdNo; });
    form = std::make_unique<viewer::ui::TKurvanaForm>(QStringLiteral("/opt/kurvana/Kurvana"));
    form->resize(900, 700);
    form->show();
    // No connection of this name was ever opened, so Qt hands out a disconnected one and the
    // handlers run without a bus.
    server = std::make_unique<KurvanaComServer>(*form, QDBusConnection(QStringLiteral("fuzz-no-bus")));
  }
};

// One input's call sequence and the handles it has collected so far.
class Session {
 public:
  Session(KurvanaComServer& server, fuzz::InputReader& in) : server_(server), in_(in) {}
  // The form outlives the session, so windows still listed are closed here and pending events are
  // run before the next input starts. Handles that a call already closed are still in the list and
  // are closed once more.
  ~Session() {
    for (qint32 w : windows_) server_.CloseGraphics(w);
    QApplication::processEvents();
  }

  void call() {
    switch (in_.below(10)) {
      case 0:
        keep(windows_, server_.NewGraphics(in_.real(), in_.real(), text(), text(), text(), in_.i32()));
        break;
      case 1:
        server_.CloseGraphics(window());
        break;
      case 2:
        server_.Command(QDBusVariant(variant()));
        break;
      case 3:
        // The remainder keeps the sign of the number, so channel numbers run from -7 to 7: -9
        // becomes -1.
        keep(channels_, server_.GetChannelHandle(window(), in_.i32() % 8));
        break;
      case 4:
        keep(channels_, server_.AddChannel(window(), text(), text(), in_.i32(), in_.i32(), text(), text()));
        break;
      case 5:
        server_.SetChannelValues(window(), QDBusVariant(variant()), QDBusVariant(variant()), in_.real(),
                                 QDBusVariant(variant()), in_.i32());
        break;
      case 6:
        server_.Com().SetChannelValues(window(), blocks(), in_.real(), in_.i32());
        break;
      case 7:
        shared();
        break;
      case 8:
        server_.SaveGraphicsAs(window(), file());
        break;
      default:
        keep(windows_, server_.LoadGraphics(file()));
        break;
    }
    // Events run only after some of the calls, so several calls can also follow each other with
    // their repaints and other events still pending.
    if (in_.below(4) == 0) QApplication::processEvents();
  }

 private:
  // Zero is not kept as a handle. Nothing is ever taken out of the lists, so later calls can also
  // pick a window that has been closed.
  static void keep(std::vector<qint32>& handles, qint32 h) {
    if (h != 0) handles.push_back(h);
  }
  // Bytes below 0xF0 choose a kept handle by remainder: byte 7 with three handles gives entry 1.
  // The other sixteen byte values, or an empty list, give any 32-bit number instead.
  qint32 pick(const std::vector<qint32>& handles) {
    const std::uint8_t b = in_.byte();
    if (b < 0xF0 && !handles.empty()) return handles[b % handles.size()];
    return in_.i32();
  }
  qint32 window() { return pick(windows_); }
  qint32 channel() { return pick(channels_); }
  QString text() { return QString::fromLatin1(in_.text()); }
  QVariant variant() {
    switch (in_.below(4)) {
      case 0:
        return QVariant(in_.i32());
      case 1:
        return QVariant(in_.real());
      case 2:
        return QVariant((in_.byte() & 1) != 0);
      default:
        return QVariant(text());
    }
  }
  std::vector<double> values(std::size_t n) {
    std::vector<double> v(n);
    for (double& x : v) x = in_.below(2) ? in_.real() : in_.byte();
    return v;
  }
  ChannelBlocks blocks() {
    ChannelBlocks b;
    b.several = in_.byte() & 1;
    const std::size_t channels = in_.below(4);
    for (std::size_t i = 0; i < channels; ++i) {
      b.channels.push_back(channel());
      b.factors.push_back(in_.real());
      b.values.push_back(values(in_.below(kMaxValues)));
    }
    // Now and then leaves one factor fewer than channels, so that lists of unequal length are
    // tried too.
    if (in_.below(8) == 0 && !b.factors.empty()) b.factors.pop_back();
    b.readable = in_.below(8) != 0;
    return b;
  }
  void shared() {
    const qint32 w = window();
    const std::size_t channels = 1 + in_.below(3);
    // At least one value, and the same count for each channel of the block.
    const std::size_t count = 1 + in_.below(kMaxValues);
    QList<QList<double>> blocks;
    QList<int> handles;
    QList<double> factors;
    for (std::size_t i = 0; i < channels; ++i) {
      const std::vector<double> v = values(count);
      blocks.append(QList<double>(v.begin(), v.end()));
      handles.append(channel());
      factors.append(in_.real());
    }
    const int fd = viewer::client::WriteSharedBlocks(blocks);
    if (fd < 0) return;
    // The descriptor object duplicates the file descriptor and closes its own copy, so the
    // original is closed right after.
    const QDBusUnixFileDescriptor descriptor(fd);
    ::close(fd);
    // Sometimes announces a count unrelated to the values really written to the memory file.
    const int announced = in_.below(4) == 0 ? in_.i32() : static_cast<int>(count);
    server_.SetChannelValuesShared(w, handles, factors, in_.real(), descriptor, announced, in_.i32());
  }
  QString file() {
    return QString::fromStdString(fuzz::scratch().file(kFiles[in_.below(std::size(kFiles))]));
  }

  KurvanaComServer& server_;
  fuzz::InputReader& in_;
  std::vector<qint32> windows_;
  std::vector<qint32> channels_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Viewer viewer;
  // Removes what an earlier input saved, so that a load depends on this sequence alone and a
  // finding can be repeated from its input.
  for (const char* name : kFiles) std::remove(fuzz::scratch().file(name).c_str());
  fuzz::InputReader in(data, size);
  Session session(*viewer.server, in);
  for (int i = 0; i < kMaxCalls && !in.empty(); ++i) session.call();
  return 0;
}
