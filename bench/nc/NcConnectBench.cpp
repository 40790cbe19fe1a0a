// The NC communication window's answer to a connect of a controller with
// eight axes (nine program slots), every program compiled and its stamp the
// controller's: from the notification to the acknowledgement posted to the
// link, with every code file's stamp read and compared.
// Goal: under 2 ms. The floor, measured in the same run as often, is the
// plain limit of that work: the nine code files' times read with bare stat
// calls, each turned into its stamp text and compared with the controller's.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <sys/stat.h>
#include <utime.h>

#include "nc/core/CNcKommWnd.h"
#include "nc/core/NcConnectComparison.h"
#include "nc/core/NcConstants.h"
#include "nc/core/NcLink.h"
#include "platform/msg/MessageWindow.h"
#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "project/model/ArchivEinstellungen.h"
#include "project/model/ProjKonfig.h"

namespace {

// Slots are numbered 0 to kAxes and every loop here runs with <=, so eight axes give nine
// programs.
constexpr int kAxes = 8;
// Local time as YYYYMMDDhhmmss. The array is 15 bytes long, 14 digits and the terminator, and
// plainStampComparison sizes its text buffer by it.
constexpr char kStamp[] = "20240102030405";
// Handed to the window with the connect message and expected back as the message number of its
// answer; the link window counts only this one.
constexpr std::uint32_t kConnectAck = 0x402;

// QCoreApplication keeps references to argc and argv, so both are static and live as long as the
// instance, which is never deleted.
QCoreApplication& app() {
  static int argc = 1;
  static char name[] = "bench_nc";
  static char* argv[] = {name, nullptr};
  static auto* instance = new QCoreApplication(argc, argv);
  return *instance;
}

// A link that moves no data: requests return 1 at once and errors have no text, so no transfer
// time enters the measurement.
class Link : public nc::NcLink {
 public:
  Hwnd LinkWindow() const override { return window; }
  void RegisterLinkListener(Hwnd, std::uint32_t) override {}
  void UnregisterLinkListener(Hwnd, std::uint32_t) override {}
  int CancelRequestsOfWindow(Hwnd) override { return 0; }
  bool HasExport(const std::string&) const override { return true; }
  int SendeNCProgramm(Hwnd, std::uint32_t, const std::string&, const iflib::ProtoRecordList&,
                      const std::string&, int, int, int, int, const std::string&) override {
    return 1;
  }
  int HoleNCProgrammZip(Hwnd, std::uint32_t, const std::string&, const std::string&, const std::string&,
                        std::uint32_t*, std::uint32_t*, int) override {
    return 1;
  }
  std::string ErrorText(std::uint32_t, std::uint32_t) const override { return {}; }
  // Null until the benchmark puts in the handle of its counting window, which must happen before
  // the first connect.
  Hwnd window = Hwnd::Null;
};

class Host : public nc::NcKommHost {
 public:
  explicit Host(project::model::CProjKonfig& p) : project(p) {}
  const project::model::CProjKonfig& Project() const override { return project; }
  project::model::CArchivEinstellungen* ArchiveSettings() override { return nullptr; }
  // Returns 0 with the value filled in, or -1 with the caller's value left untouched when the key
  // is unknown.
  int GetIdentItem(const std::string& key, std::string& value) const override {
    const auto it = ident.find(key);
    if (it == ident.end()) return -1;
    value = it->second;
    return 0;
  }
  nc::NcLink* Link() override { return &link; }
  void RequestWindowsClose(int) override {}
  int ChooseTransfer(const std::string&, bool) override { return nc::komm::Choice::kCancel; }
  void ShowProgress(const std::string&) override {}
  void SetProgressText(const std::string&) override {}
  void CloseProgress() override {}
  bool EditProperties(nc::NcProperties&) override { return false; }

  // Held by reference, so the configuration must outlive the host.
  project::model::CProjKonfig& project;
  std::map<std::string, std::string> ident;
  ::Link link;
};

// Sets a file's access and modification time from 14 digits read as local time. Call it after the
// file is written, since writing sets the time to now.
void stampFile(const std::string& path, const char* digits) {
  std::tm tm{};
  std::sscanf(digits, "%4d%2d%2d%2d%2d%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
              &tm.tm_sec);
  // std::tm counts years from 1900 and months from 0: "20240102030405" becomes tm_year 124 and
  // tm_mon 0.
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  // Lets mktime find out whether summer time applies; a fixed value could shift the stamp by an
  // hour when it is read back with localtime_r.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  const ::utimbuf times{t, t};
  ::utime(path.c_str(), &times);
}

// Slot 0 gives "xk4", slot 3 gives "3k4". The project setup and the floor both build their paths
// from it, so they meet the same files.
std::string codeStem(int slot) { return slot == 0 ? "xk4" : std::to_string(slot) + "k4"; }

// The floor: every code file's time by a bare stat, as stamp text, compared
// with the controller's stamp; the number found equal.
int plainStampComparison(const std::string& folder) {
  // A file that cannot be read is skipped, not reported; it shows only as a count below nine,
  // which the caller checks.
  int equal = 0;
  for (int slot = 0; slot <= kAxes; ++slot) {
    struct stat st {};
    if (::stat((folder + "/Presse/" + codeStem(slot) + ".cod").c_str(), &st) != 0) continue;
    std::tm tm{};
    ::localtime_r(&st.st_mtime, &tm);
    char text[sizeof kStamp] = {};
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &tm);
    if (std::strcmp(text, kStamp) == 0) ++equal;
  }
  return equal;
}

// The demo project with its press controller grown to eight axes, each with
// a compiled program.
void makeProject(const suite::testing::TempFolder& dir) {
  // Works on a copy in the temporary folder, so the settings and programs written below leave the
  // demo project unchanged.
  std::filesystem::copy(std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo", dir.path(),
                        std::filesystem::copy_options::recursive);
  const std::string pr = dir / "Demo._pr";
  platform::profile::writeString(pr, "Steuerung1", "Achsanzahl", std::to_string(kAxes));
  for (int slot = 0; slot <= kAxes; ++slot) {
    const std::string stem = codeStem(slot);
    const std::string axis = slot == 0 ? "x" : std::to_string(slot);
    platform::profile::writeString(pr, "Steuerung1", "NC-Prog. Achse " + axis, stem + ".ncp 1");
    platform::profile::writeString(pr, "Steuerung1", "MD Achse " + axis, stem + ".md");
    suite::testing::writeBytes(dir / ("Presse/" + stem + ".ncp"), "G00 X=1\r\n");
    // A day older than the code file's stamp, so the source does not look changed since its
    // compile.
    stampFile(dir / ("Presse/" + stem + ".ncp"), "20240101000000");
    suite::testing::writeBytes(dir / ("Presse/" + stem + ".cod"), std::string(64, '\x80'));
    stampFile(dir / ("Presse/" + stem + ".cod"), kStamp);
  }
}

void BM_ConnectComparisonOfNineSlots(benchmark::State& state) {
  app();
  const suite::testing::TempFolder dir("nc-connect-bench");
  makeProject(dir);
  project::model::SimpleProjectEnvironment env{dir / "Demo._pr", std::string(SUITE_SOURCE_DIR) + "/progdata"};
  project::model::CProjKonfig konfig{env};
  if (konfig.ReadProjectFile() != 0 || konfig.GetAchsanzahl() != kAxes) {
    state.SkipWithError("project not read");
    return;
  }
  Host host(konfig);
  // Gives every slot the stamp its code file carries, so each comparison ends equal.
  for (int slot = 0; slot <= kAxes; ++slot) host.ident[nc::stampKey(slot)] = kStamp;
  long acks = 0;
  platform::msg::MessageWindow linkWindow(
      [&acks](platform::msg::UINT m, platform::msg::WParam, platform::msg::LParam) {
        if (m == kConnectAck) ++acks;
        return platform::msg::LResult{0};
      });
  host.link.window = linkWindow.hwnd();
  nc::CNcKommWnd window(host);
  window.Create();
  if (window.SlotCount() != kAxes + 1) {
    state.SkipWithError("not nine slots");
    return;
  }
  long connects = 0;
  // Summed apart from the framework's own time, so the counters hold the OnMessage call alone,
  // without the online check or the pausing.
  std::chrono::duration<double, std::milli> connectTime{0};
  for (auto _ : state) {
    const auto connectStart = std::chrono::steady_clock::now();
    window.OnMessage(nc::komm::kConnectMessage, kConnectAck, 0);
    connectTime += std::chrono::steady_clock::now() - connectStart;
    ++connects;
    // Being online is the sign that the comparison succeeded. It breaks instead of returning so
    // that the window is still destroyed below.
    if (!window.IsOnline()) {
      state.SkipWithError("the programs were not found equal");
      break;
    }
    state.PauseTiming();
    window.CountOut();  // as the disconnect does, without its answer
    // Delivers the posted acknowledgement to the counting window while the clock is stopped.
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  // After a break the last acknowledgement may still be queued; it has to arrive before the counts
  // are compared.
  QCoreApplication::processEvents();
  if (acks != connects) state.SkipWithError("not every connect was answered once");
  window.Destroy();
  // Without a single connect the averages below would divide by zero.
  if (connects == 0) return;
  const auto start = std::chrono::steady_clock::now();
  int equal = 0;
  // Repeated as often as the connects, so both averages rest on equally many runs; 100 connects
  // must find 900 equal stamps.
  for (long i = 0; i < connects; ++i) equal += plainStampComparison(dir.path());
  const std::chrono::duration<double, std::milli> floor = std::chrono::steady_clock::now() - start;
  if (equal != connects * (kAxes + 1)) state.SkipWithError("the floor found stamps unequal");
  const double connectMs = connectTime.count() / static_cast<double>(connects);
  const double floorMs = floor.count() / static_cast<double>(connects);
  state.counters["connect_ms"] = connectMs;
  state.counters["floor_ms"] = floorMs;
  state.counters["ratio"] = floorMs > 0 ? connectMs / floorMs : 0.0;
}
// The unit applies to the framework's time only; connect_ms and floor_ms stay in milliseconds.
BENCHMARK(BM_ConnectComparisonOfNineSlots)->Unit(benchmark::kMicrosecond);

}  // namespace
