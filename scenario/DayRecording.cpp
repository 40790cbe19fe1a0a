#include "scenario/DayRecording.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QProcess>

#include <sys/types.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "curves/core/CXYDoc.h"
#include "curves/core/ReceiverRecordingLink.h"
#include "curves/core/RecordingConstants.h"
#include "curves/core/RecordingHandOver.h"
#include "curves/core/RecordingRun.h"
#include "iflib/contract/ProtoResult.h"
#include "masks/core/CParaListeDlg.h"
#include "platform/fs/Fs.h"
#include "platform/msg/MessageWindow.h"
#include "platform/profile/Profile.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/testing/FileBytes.h"
#include "project/model/Messages.h"
#include "scenario/DayBus.h"
#include "scenario/DayConstants.h"
#include "scenario/DayContext.h"
#include "scenario/DayWait.h"
#include "scenario/ProgramRun.h"
#include "viewer/client/DBusRecordingViewerClient.h"
#include "viewer/client/ViewerBus.h"

namespace scenario {

namespace {

// The header field of kurvconv's dump that gives the interval.
constexpr const char* kDumpInterval = "Zeitabstand: ";

// The messages the recording window would show, as the user reads them
// (the texts of the program folder's language library); each answered as
// nobody answered it.
class ShownMessages : public project::model::MessageSink {
 public:
  ShownMessages() : x_previous(project::model::setMessageSink(this)) {
    x_texts.load(std::string(kLanguage) + "mres.dll");
  }
  ~ShownMessages() override { project::model::setMessageSink(x_previous); }
  int show(const project::model::Message& m) override {
    lines.push_back(project::model::composeMessage(m));
    return project::model::defaultAnswerOf(m);
  }
  std::string text(int id) override {
    const auto text = x_texts.string(static_cast<std::uint32_t>(id));
    return text ? std::string(*text) : "<" + std::to_string(id) + ">";
  }

  std::vector<std::string> lines;

 private:
  project::model::MessageSink* x_previous;
  platform::res::ResourceLibrary x_texts;
};

// The recording window as the run sees it: its status and its wait dialog.
class RecordingView : public curves::RecordingRunView {
 public:
  void RunWaitDialog() override { waiting = true; }
  void CloseWaitDialog() override { waiting = false; }
  void SetRecordingStatus(int s) override { status = s; }
  void Repaint() override {}
  int status = kAufzeichnungsStatusUnbekannt;
  bool waiting = false;
};

// The viewer's client as tarvos32 holds it, noting the window that the
// viewer opened for the recording handed over.
class NotingViewerClient : public viewer::client::RecordingViewerClient {
 public:
  explicit NotingViewerClient(const QDBusConnection& bus) : x_client(bus) {}
  bool ViewerReachable() override { return x_client.ViewerReachable(); }
  void WaitForViewer(std::chrono::milliseconds wait, std::function<void(bool)> done) override {
    x_client.WaitForViewer(wait, std::move(done));
  }
  void Call(const QString& method, const QVariantList& args, viewer::client::ViewerCallback done) override {
    if (method != QStringLiteral("LoadGraphics")) {
      x_client.Call(method, args, std::move(done));
      return;
    }
    x_client.Call(method, args, [this, done](const viewer::client::ViewerReply& r) {
      loaded = r.ok ? r.value.toInt() : -1;
      if (done) done(r);
    });
  }
  void Forget() override { x_client.Forget(); }
  // A call of the day's own, waited for.
  std::optional<viewer::client::ViewerReply> CallAndWait(const char* method, const QVariantList& args) {
    std::optional<viewer::client::ViewerReply> reply;
    x_client.Call(QString::fromLatin1(method), args,
                  [&reply](const viewer::client::ViewerReply& r) { reply = r; });
    if (!EventsUntil([&reply] { return reply.has_value(); }, kLinkAnswerMs)) x_client.Forget();
    return reply;
  }

  std::optional<int> loaded;  // the viewer's window handle; -1 when the call failed

 private:
  viewer::client::DBusRecordingViewerClient x_client;
};

// Four channels of the controller's catalogue that a recording may take:
// the actual positions of axes 1 and 2, the set point and the pressure.
masks::diag::ParamListe DayChannels() {
  struct Entry {
    std::uint32_t identifier, number;
    std::int8_t axis;
  };
  const Entry entries[] = {{0x10, 0x100, 1}, {0x10, 0x200, 2}, {0x11, 0x1234, -1}, {0x13, 0x2000, -1}};
  masks::diag::ParamListe list;
  for (const Entry& e : entries) {
    AufzeichnungsKanalDef r;
    r.identifier = e.identifier;
    r.number = e.number;
    r.axis = e.axis;
    list.refs.push_back(r);
  }
  return list;
}

// What the simulated controller records on channel k at sample t: a ramp
// 1000 k + t as integer or float, every third channel a flag that changes
// every ten samples.
double RecordedValue(int k, int t) {
  if (k % 3 == 2) return (t / 10) % 2 == 1 ? 1.0 : 0.0;
  return 1000.0 * k + t;
}

// kurvconv's dump of a recording: its interval and per channel its values,
// in channel order.
struct Dumped {
  double interval = 0.0;
  std::vector<std::vector<double>> channels;
};

Dumped DumpedRecording(const DayContext& day, const std::string& file, std::string& errors) {
  QProcess p;
  p.start(QString::fromStdString(day.Prog("kurvconv")),
          {QStringLiteral("--dump"), QString::fromStdString(file)});
  if (!p.waitForFinished(kProgramEndMs) || p.exitCode() != 0) {
    errors = p.readAllStandardError().toStdString();
    return {};
  }
  std::istringstream dump(p.readAllStandardOutput().toStdString());
  Dumped d;
  bool inValues = false;
  for (std::string line; std::getline(dump, line);) {
    if (const std::size_t at = line.find(kDumpInterval); !inValues && at != std::string::npos)
      d.interval = std::strtod(line.c_str() + at + std::strlen(kDumpInterval), nullptr);
    if (!inValues) {
      inValues = line.rfind("Zeit\t", 0) == 0;
      continue;
    }
    std::istringstream row(line);
    std::string cell;
    std::getline(row, cell, '\t');  // the time
    for (std::size_t k = 0; std::getline(row, cell, '\t'); ++k) {
      if (d.channels.size() <= k) d.channels.resize(k + 1);
      d.channels[k].push_back(std::strtod(cell.c_str(), nullptr));
    }
  }
  return d;
}

// The processes of a program of the program folder's copy.
std::vector<pid_t> ProcessesOf(const std::string& program) {
  std::vector<pid_t> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    std::error_code gone;
    if (std::filesystem::read_symlink(entry.path() / "exe", gone).string() == program && !gone)
      found.push_back(static_cast<pid_t>(std::atoi(entry.path().filename().c_str())));
  }
  return found;
}

// Ends the viewer that the day's bus started when the step stops early.
class ViewerEnd {
 public:
  explicit ViewerEnd(std::string program) : x_program(std::move(program)) {}
  ~ViewerEnd() {
    for (pid_t pid : ProcessesOf(x_program)) ::kill(pid, SIGTERM);
  }
  ViewerEnd(const ViewerEnd&) = delete;
  ViewerEnd& operator=(const ViewerEnd&) = delete;

 private:
  std::string x_program;
};

}  // namespace

// 4. A recording of four channels set up in the serial controller's "xy.ini"
// as the recording window keeps it, started, stepped by the simulator to its
// end and read out by the window's own code into "tmp.gra", which goes to
// the viewer over a session bus of the day's own; the bus starts the viewer
// from its registration. The first read-out meets a NAK in its data: the
// window reports it with its read-out message and the link's words, the
// set-up stays and nothing is written; the second read-out takes. The viewer
// saves the recording as GRA and GRF, and kurvconv reads both back with the
// values the controller recorded.
void RecordAndView(DayContext& day) {
  masks::diag::DiagContext context;
  context.controllerFolder = day.serialController;
  context.languagePrefix = kLanguage;
  context.controllerName = kSerialFolder;
  context.definitionPath = day.serialController + "/" + kLanguage +
                           platform::profile::getString(day.projectFile, "Steuerung1", "DefDiagnose", "");
  masks::diag::ParamListe channels = DayChannels();
  ASSERT_EQ(masks::diag::CParaListeDlg(context).FillDescriptions({}, channels, day.serialController,
                                                                 curves::kXyIni, curves::kXyChannelList),
            masks::diag::FillResult::kOk)
      << context.definitionPath;
  curves::CXYDoc doc(context);
  ASSERT_EQ(doc.GetSetup().channelCount, 4);
  // Five samples of the controller's time base a value: whole milliseconds,
  // which the binary recording file keeps exactly.
  doc.SetDivider(kRecordingDivider);
  ASSERT_EQ(doc.WriteTriggerSettings(), 0);
  const std::string setup = suite::testing::readBytes(doc.SettingsPath());
  DayContext::Say("four channels set up in " + doc.SettingsPath());

  // The viewer registers as automation server of the day's user; the day's
  // bus starts it from there.
  const ProgramResult registered = RunProgram(day.Prog("Kurvana"), {"-REGSERVER"});
  ASSERT_TRUE(registered.ended && registered.exitCode == 0) << registered.errors;
  const char* data = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(data, nullptr);
  std::filesystem::create_directories(day.Work("bus"));
  DayBus bus;
  const ViewerEnd viewerEnd(day.Prog("Kurvana"));
  std::string error;
  ASSERT_TRUE(bus.Start(day.Work("bus"), std::string(data) + "/dbus-1/services", error)) << error;
  const QString connectionName = QStringLiteral("commissioning-day");
  auto viewer = std::make_unique<NotingViewerClient>(
      QDBusConnection::connectToBus(QString::fromStdString(bus.Address()), connectionName));
  ASSERT_TRUE(viewer->ViewerReachable());

  ShownMessages shown;
  RecordingView view;
  curves::ReceiverRecordingLink link(day.link->Link());
  curves::RecordingHandOver handOver(viewer.get());
  ASSERT_TRUE(handOver.Create());
  std::unique_ptr<curves::RecordingRun> run;
  platform::msg::MessageWindow window(
      [&run](platform::msg::UINT m, platform::msg::WParam w, platform::msg::LParam l) {
        if (run) run->OnMessage(m, w, l);
        return platform::msg::LResult{0};
      });
  run = std::make_unique<curves::RecordingRun>(doc, link, view, handOver, window.hwnd());
  run->Attach();
  const auto statusIs = [&view](int s) {
    return EventsUntil([&] { return view.status == s; }, kLinkAnswerMs);
  };
  ASSERT_TRUE(statusIs(0)) << view.status;
  run->Start();
  // The simulator steps the recording: waiting for its trigger, running, finished.
  for (int s : {1, 2}) {
    ASSERT_TRUE(statusIs(s)) << view.status;
    bool confirmed = false;
    day.serialSim.Command("trigger", &confirmed);
    ASSERT_TRUE(confirmed);
  }
  ASSERT_TRUE(statusIs(3)) << view.status;
  DayContext::Say("recorded; the controller's status is 3");

  bool confirmed = false;
  day.serialSim.Command("fail YG3 0012", &confirmed);
  ASSERT_TRUE(confirmed);
  run->ReadOut();
  ASSERT_TRUE(EventsUntil([&] { return !view.waiting; }, kLinkAnswerMs));
  ASSERT_EQ(shown.lines.size(), 1u);
  const std::string refused =
      day.link->ErrorText(static_cast<std::uint32_t>(iflib::ProtoResult::kNakWithReason), 0x12);
  EXPECT_EQ(shown.lines[0], shown.text(curves::XyText::kReadOutFailed) + "\n\n" + refused);
  DayContext::Say("the first read-out refused: " + shown.lines[0]);
  EXPECT_FALSE(platform::fs::exists(doc.GraPath()));
  EXPECT_EQ(suite::testing::readBytes(doc.SettingsPath()), setup);
  EXPECT_EQ(doc.GetSetup().channelCount, 4);
  shown.lines.clear();

  run->ReadOut();
  ASSERT_TRUE(EventsUntil([&] { return viewer->loaded.has_value() || !shown.lines.empty(); }, kLinkAnswerMs));
  ASSERT_TRUE(shown.lines.empty()) << shown.lines.front();
  ASSERT_GT(*viewer->loaded, 0);
  const curves::XyDisplayModel& d = doc.Display();
  ASSERT_EQ(d.channelCount, 4);
  ASSERT_GT(d.valuesPerChannel, 0);
  for (int k = 0; k < 4; ++k)
    for (int t = 0; t < d.valuesPerChannel; ++t)
      ASSERT_EQ(d.channels[k].values[t], RecordedValue(k, t)) << "channel " << k << " value " << t;
  DayContext::Say("read out again: " + std::to_string(d.valuesPerChannel) + " values of " +
                  std::to_string(d.interval) + " ms a channel into " + doc.GraPath() +
                  ", shown by the viewer");

  const std::string saved = day.Work("recording");
  for (const char* format : {".GRA", ".GRF"}) {
    const auto reply =
        viewer->CallAndWait("SaveGraphicsAs", {*viewer->loaded, QString::fromStdString(saved + format)});
    ASSERT_TRUE(reply && reply->ok && reply->value.toBool()) << format;
    std::string errors;
    const Dumped back = DumpedRecording(day, saved + format, errors);
    ASSERT_EQ(back.channels.size(), 4u) << format << " " << errors;
    EXPECT_EQ(back.interval, d.interval) << format;
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(back.channels[k], d.channels[k].values) << format << " channel " << k;
    DayContext::Say(std::string("saved by the viewer as ") + format +
                    " and read back by kurvconv: the same values");
  }

  // Shown to the user, the viewer is the user's and outlives its clients;
  // the day ends it as the end of the session does.
  const auto closed = viewer->CallAndWait("CloseGraphics", {*viewer->loaded});
  EXPECT_TRUE(closed && closed->ok);
  const QDBusReply<uint> pid =
      QDBusConnection(connectionName).interface()->servicePid(QString::fromLatin1(viewer::client::kBusName));
  run->Detach();
  handOver.Release();
  viewer.reset();
  QDBusConnection::disconnectFromBus(connectionName);
  ASSERT_TRUE(pid.isValid());
  ::kill(static_cast<pid_t>(pid.value()), SIGTERM);
  EXPECT_TRUE(EventsUntil([&] { return ProcessesOf(day.Prog("Kurvana")).empty(); }, kProgramEndMs))
      << "the viewer runs on";
  EXPECT_TRUE(bus.Stop());
  EXPECT_TRUE(shown.lines.empty()) << shown.lines.front();
}

}  // namespace scenario
