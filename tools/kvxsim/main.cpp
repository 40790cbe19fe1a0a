// kvxsim: serves the simulated controller on a pseudo-terminal. Prints the
// device path that a link opens as its serial port, then answers until it
// is terminated (SIGTERM, SIGINT) or its standard input is closed.
//
//   kvxsim [--station N | --stations N,M...] [--trickle] [--lenient] [--ident TEXT]
//          [--monitor-version M.NN] [--diag FILE] [--controller [N=]FOLDER]...
//          [--recording-values N] [--recording-polls N] [--monitor-answer COMMAND=REPLY]...
//   kvxsim --can PLUGIN:INTERFACE [--node N]
//
// --can serves a CANopen node instead (node 1 unless --node names 1 to 127)
// on the CAN bus of that QCanBus plugin and interface, e.g.
// "socketcan:vcan0" or "virtualcan:tcp://127.0.0.1:35468/can0". It answers
// SDO requests on 0x600 + node and the NMT reset. Its faults on standard
// input, each for the next answer it concerns: "abort CODE" (hexadecimal),
// "other" (the answer names another object), "short" (data length one too
// small), "toggle" (the next segment with the wrong toggle), "expedited" (a
// text answered expedited), "silence" (no answer), "drop" (the request
// served, its answer frame lost on the bus); and "traffic N": other
// nodes send N frames a second on the bus from now on (0: quiet again), as
// far as the bus takes them; "sent" prints how many went since.
//
// --diag makes the controller hold exactly the variables of that diagnosis
// catalogue (parameters of [PARA], flag words of [DGEA], all 0); any other
// identifier and number is refused with NAK.
// --stations puts several controllers on the line, one per station; polls
// of other stations go unanswered.
// --controller makes a controller hold what a controller of a project holds,
// from its controller folder: the identification of its record in the
// project file, the values and definitions of each set, its NC programs, bus
// table, curve tables and synchronous-run settings. "N=FOLDER" for station N
// alone; a plain FOLDER for every station without one of its own.
//
// Without --ident (which names every station's identification) or
// --controller the controller identifies itself as the sample project's
// controller "Presse", so that the project accepts it on connect. It refuses
// what a controller would refuse; --lenient takes any payload.
//
// The firmware monitor answers with "Version 5.12" unless --monitor-version
// names another (4.17: the older monitor without binary loading). The
// controller leaves the monitor when the host closes the line or sends "rs".
//
// Lines on standard input control it while it runs; each is confirmed by
// its first word on standard output once it applies. They concern the
// first station unless "station N" chose another:
//   station N    the following lines concern station N
//   fail CMD [XXXX]  the next request of any station whose telegram begins
//                with CMD (two letters such as PK, KD, MX, NX, FX; a named
//                block's DABUS_TAB_ or DAGLF_EIN_) gets a NAK with the
//                hexadecimal reason (default 0012)
//   silent       the controller keeps taking what arrives, but no answer
//                reaches the line (a controller that went quiet)
//   answer       answers reach the line again
// and faults for the next exchange they concern:
//   nak XXXX     NAK with the hexadecimal reason instead of ACK to the telegram,
//                which then changes nothing
//   badcheck     the reply with a wrong block check
//   other        the reply from the next station number
//   silence      no answer to the next telegram
//   garbage TEXT TEXT on the line before the reply
//   delay MS     the next answer held back MS milliseconds
//   trickle      every byte a chunk of its own from now on ("trickle off" ends it)
// and values (identifiers and numbers in hex, as in the catalogue):
//   param ID NUMBER VALUE   the parameter's value (it must be held)
//   flag ID WORD HEX        the flag word's bits (word index from 0)
//   ramp [off]   every read moves the values on (parameters up, flags rotated)
// and the controller's values (kind M or R, set 0 to 2, parameter number):
//   set K S N V  value V for parameter N of set S (one the controller holds)
//   get K S N    prints "value K S N V"
//   point N K X Y  point K of curve N becomes (X, Y)
// and the controller's bus table:
//   bustable FILE        the table of a "bustabelle.abs" (its empty form: none)
//   bustable none        the controller holds no table
//   bustable save FILE   writes the table it holds as a "bustabelle.abs"
// and the line each NC program slot executes (answered to "BZ"):
//   line SLOT N          slot SLOT (0 to 7) stands at line N
//   run SLOT FROM TO     slot SLOT runs from line FROM to TO, one line on per request
// and the monitor commands of a check script, and what was taken:
//   monitor-fault KIND   the firmware monitor from now on: noend (dumps
//                        without their end record), noecho, noprompt, none
//   monitor-version M.NN the firmware monitor reports version M.NN from now on
//   mk COMMAND=REPLY     "MK" answers COMMAND with REPLY from now on
//                        (also --monitor-answer COMMAND=REPLY, repeatable;
//                        otherwise the controller answers as the check
//                        script "Pruefen.script" of its --controller folder
//                        expects, the sample controller "vk" with "5_22a"
//                        and "ar" with "0")
//   log                  prints every telegram taken, in order, one a line,
//                        before its confirming "log"
//
// The process mask arrives as telegrams "pm", a two-digit line number and at
// most 40 characters of text, one per line; "log" shows them in order.
//
// The controller holds the sample controller's ten curve tables.
//
// A recording set up by the host records --recording-values values per
// channel (default 380). Its status is "1" (waiting for the trigger), then
// "2" (running) and "3" (finished), one step every --recording-polls status
// polls (default 20; 0: only by hand); it is read out only when finished.
//   trigger      the recording's next step now

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "records/BusTabelle.h"
#include "records/CSRecordCodec.h"
#include "tools/kvxsim/SimController.h"
#include "tools/kvxsim/SimOnCan.h"
#ifdef KVXSIM_DIAG
#include "tools/kvxsim/SimDiagCatalogue.h"
#endif
#include "tools/kvxsim/SimDataCommands.h"
#include "tools/kvxsim/SimDataSet.h"
#include "tools/kvxsim/SimLine.h"
#include "tools/kvxsim/SimSeed.h"
#include "tools/kvxsim/SimSampleCurves.h"

namespace {

volatile sig_atomic_t g_stop = 0;  // set by the signal handler only

void onSignal(int) { g_stop = 1; }

constexpr const char* kSampleIdentification = "@tKVX40@v5_22@i5_22a@p2006030290507@NPresse@A2";

struct Options {
  std::vector<int> stations = {1};
  bool trickle = false;
  bool lenient = false;
  std::string identification;  // empty: the sample's, or the controller folder's
  int monitorMajor = 5;
  int monitorMinor = 12;
  std::string diag;
  std::string controllerFolder;               // for every station without its own
  std::map<int, std::string> stationFolders;  // by station
  std::string canBus;
  int node = 1;
  int recordingValues = 380;
  int recordingPolls = 20;
  std::vector<std::string> monitorAnswers;  // "COMMAND=REPLY" each
};

// A whole decimal number from 0 to max.
bool parseCount(const char* text, long max, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || v < 0 || v > max) return false;
  value = static_cast<int>(v);
  return true;
}

// A station number from 0 to 255.
bool parseStation(const std::string& text, int& station) { return parseCount(text.c_str(), 255, station); }

// "5,7": distinct stations, in order.
bool parseStations(const std::string& text, std::vector<int>& stations) {
  stations.clear();
  std::set<int> seen;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    int station = 0;
    if (!parseStation(text.substr(from, comma - from), station) || !seen.insert(station).second) return false;
    stations.push_back(station);
    if (comma == std::string::npos) return true;
    from = comma + 1;
  }
}

// "N=FOLDER" for station N, or a plain FOLDER.
bool parseController(const std::string& text, Options& o) {
  const std::size_t equals = text.find('=');
  int station = 0;
  if (equals != std::string::npos && equals > 0 && parseStation(text.substr(0, equals), station)) {
    if (equals + 1 == text.size()) return false;
    o.stationFolders[station] = text.substr(equals + 1);
    return true;
  }
  o.controllerFolder = text;
  return true;
}

bool parseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--trickle") {
      o.trickle = true;
    } else if (arg == "--lenient") {
      o.lenient = true;
    } else if (arg == "--monitor-version" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%d.%d", &o.monitorMajor, &o.monitorMinor) != 2) return false;
    } else if (arg == "--diag" && i + 1 < argc) {
      o.diag = argv[++i];
    } else if (arg == "--controller" && i + 1 < argc) {
      if (!parseController(argv[++i], o)) return false;
    } else if (arg == "--monitor-answer" && i + 1 < argc) {
      o.monitorAnswers.emplace_back(argv[++i]);
    } else if (arg == "--ident" && i + 1 < argc) {
      o.identification = argv[++i];
    } else if (arg == "--can" && i + 1 < argc) {
      o.canBus = argv[++i];
    } else if (arg == "--node" && i + 1 < argc) {
      char* end = nullptr;
      const long v = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || v < 1 || v > 127) return false;
      o.node = static_cast<int>(v);
    } else if (arg == "--recording-values" && i + 1 < argc) {
      if (!parseCount(argv[++i], 32767, o.recordingValues)) return false;
    } else if (arg == "--recording-polls" && i + 1 < argc) {
      if (!parseCount(argv[++i], 1000000, o.recordingPolls)) return false;
    } else if (arg == "--station" && i + 1 < argc) {
      o.stations.assign(1, 0);
      if (!parseStation(argv[++i], o.stations.front())) return false;
    } else if (arg == "--stations" && i + 1 < argc) {
      if (!parseStations(argv[++i], o.stations)) {
        std::fprintf(stderr, "kvxsim: --stations needs distinct stations 0 to 255, such as 5,7\n");
        return false;
      }
    } else {
      return false;
    }
  }
  // A folder for a station the line does not have is a mistake.
  for (const auto& [station, folder] : o.stationFolders) {
    if (std::find(o.stations.begin(), o.stations.end(), station) != o.stations.end()) continue;
    std::fprintf(stderr, "kvxsim: --controller %d=%s names a station the line does not have\n", station,
                 folder.c_str());
    return false;
  }
  return true;
}

// Opens the master side and makes the line raw. The slave is not kept open:
// the pair survives a host that closes and reopens the port, and the master
// sees the hang-up when the host closes it.
int openPty(int& slaveFd, std::string& path) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return -1;
  const char* name = ptsname(master);
  if (name == nullptr) return -1;
  path = name;
  slaveFd = open(name, O_RDWR | O_NOCTTY);
  if (slaveFd < 0) return -1;
  termios t{};
  tcgetattr(slaveFd, &t);
  cfmakeraw(&t);
  tcsetattr(slaveFd, TCSANOW, &t);
  close(slaveFd);
  slaveFd = -1;
  return master;
}

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Longest hold-back a "delay" line may ask for.
constexpr long kMaxDelayMs = 60000;

bool parseNumber(const std::string& text, int base, long max, long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, base);
  return *end == '\0' && value >= 0 && value <= max;
}

// Control lines from standard input; a line may arrive in pieces.
class ControlInput {
 public:
  explicit ControlInput(tools::kvxsim::SimLine& line) : line_(line), sim_(&line.at(0)) {}

  bool silent() const { return silent_; }
  // The hold-back asked for the next answer, once.
  long takeDelayMs() { return std::exchange(delayMs_, 0); }

  // Takes what was read; false when the input has ended.
  bool take(const char* data, ssize_t n) {
    if (n <= 0) return false;
    pending_.append(data, static_cast<std::size_t>(n));
    for (std::size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
      apply(pending_.substr(0, end));
      pending_.erase(0, end + 1);
    }
    if (pending_.size() > kMaxLine) pending_.clear();  // no command is that long
    return true;
  }

 private:
  static constexpr std::size_t kMaxLine = 256;

  void apply(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty()) return;
    const std::size_t blank = line.find(' ');
    const std::string word = line.substr(0, blank);
    const std::string arg = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    if (!applyWord(word, arg)) {
      std::fprintf(stderr,
                   "kvxsim: unknown command \"%s\" (station N, fail CMD [XXXX], silent, answer, nak XXXX, "
                   "badcheck, other, silence, "
                   "garbage TEXT, delay MS, trickle [off], param ID NUMBER VALUE, flag ID WORD HEX, "
                   "ramp [off], set K S N V, get K S N, point N K X Y, bustable FILE|none|save FILE, "
                   "stamp SLOT YYYYMMDDhhmmss, fail-next-block, line SLOT N, run SLOT FROM TO, trigger, "
                   "monitor-fault KIND, mk COMMAND=REPLY, monitor-version M.NN, log)\n",
                   line.c_str());
      return;
    }
    std::printf("%s\n", word.c_str());
    std::fflush(stdout);
  }

  bool applyWord(const std::string& word, const std::string& arg) {
    using tools::kvxsim::SimFaultKind;
    long number = 0;
    if ((word == "silent" || word == "answer") && arg.empty()) {
      silent_ = word == "silent";
      return true;
    }
    if (word == "station") {
      tools::kvxsim::SimController* chosen =
          parseNumber(arg, 10, 255, number) ? line_.station(static_cast<int>(number)) : nullptr;
      if (chosen == nullptr) return false;
      sim_ = chosen;
      return true;
    }
    if (word == "fail") return failNext(arg);
    if (word == "nak" && parseNumber(arg, 16, 0xFFFF, number))
      return inject({SimFaultKind::Nak, static_cast<unsigned>(number), {}, 0});
    if (word == "badcheck" && arg.empty()) return inject({SimFaultKind::BadCheck, 0, {}, 0});
    if (word == "other" && arg.empty()) return inject({SimFaultKind::OtherStation, 0, {}, 0});
    if (word == "silence" && arg.empty()) return inject({SimFaultKind::SilentTelegram, 0, {}, 0});
    if (word == "garbage" && !arg.empty()) return inject({SimFaultKind::GarbageBeforeEnq, 0, arg, 0});
    if (word == "delay" && parseNumber(arg, 10, kMaxDelayMs, number)) {
      delayMs_ = number;
      return true;
    }
    if (word == "param" || word == "flag") return setValue(word == "flag", arg);
    if (word == "ramp" && (arg.empty() || arg == "off")) {
      sim_->state().ramp = arg.empty();
      return true;
    }
    if (word == "set" || word == "get") return applyValue(word == "set", arg);
    if (word == "point") return setPoint(arg);
    if (word == "bustable" && !arg.empty()) return busTable(arg);
    if (word == "stamp") return setStamp(arg);
    if (word == "line" || word == "run") return setNcLine(word == "run", arg);
    if (word == "trigger" && arg.empty()) return tools::kvxsim::advanceRecording(sim_->state());
    if (word == "mk" && !arg.empty()) return tools::kvxsim::setMonitorAnswer(sim_->state(), arg);
    if (word == "monitor-fault") return setMonitorFault(arg);
    if (word == "monitor-version") return setMonitorVersion(arg);
    if (word == "log" && arg.empty()) {
      std::fputs(tools::kvxsim::telegramLog(sim_->state()).c_str(), stdout);
      return true;
    }
    if (word == "fail-next-block" && arg.empty()) {
      sim_->state().ncFailNextBlock = true;
      return true;
    }
    if (word == "trickle" && (arg.empty() || arg == "off")) {
      line_.setDelivery(arg.empty() ? tools::kvxsim::SimDelivery::Trickle
                                    : tools::kvxsim::SimDelivery::AckThenReply);
      return true;
    }
    return false;
  }

  // "CMD [XXXX]": the start of a telegram (no blanks) and a hexadecimal reason.
  bool failNext(const std::string& arg) {
    const std::size_t blank = arg.find(' ');
    const std::string command = arg.substr(0, blank);
    long reason = tools::kvxsim::kRefusedOnPurposeReason;
    if (command.empty() || command.size() > 16) return false;
    if (blank != std::string::npos && !parseNumber(arg.substr(blank + 1), 16, 0xFFFF, reason)) return false;
    line_.failNext(command, static_cast<unsigned>(reason));
    return true;
  }

  // "ID NUMBER VALUE" for a parameter, "ID WORD HEX" for a flag word; only
  // what the controller holds.
  bool setValue(bool flag, const std::string& arg) {
    char id[16] = {}, number[16] = {}, value[40] = {};
    if (std::sscanf(arg.c_str(), "%15s %15s %39s", id, number, value) != 3) return false;
    long identifier = 0, at = 0, bits = 0;
    if (!parseNumber(id, 16, 0xFFFF, identifier)) return false;
    auto& s = sim_->state();
    if (flag) {
      if (!parseNumber(number, 10, 0xFF, at) || !parseNumber(value, 16, 0xFFFFFFFFL, bits)) return false;
      const std::pair<std::uint16_t, std::uint32_t> word{static_cast<std::uint16_t>(identifier),
                                                         static_cast<std::uint32_t>(at)};
      if (s.flagWords.count(word) == 0 && !s.lenient) return false;
      s.flagWords[word] = static_cast<std::uint32_t>(bits);
      return true;
    }
    char* end = nullptr;
    const double v = std::strtod(value, &end);
    if (*end != '\0' || !parseNumber(number, 16, 0xFFFFFFFFL, at)) return false;
    const std::pair<std::uint16_t, std::uint32_t> key{static_cast<std::uint16_t>(identifier),
                                                      static_cast<std::uint32_t>(at)};
    if (s.parameters.count(key) == 0 && !s.lenient) return false;
    s.parameters[key] = v;
    return true;
  }

  // "SLOT N" or "SLOT FROM TO": slot 0 to 7, lines 0 to 65535.
  bool setNcLine(bool run, const std::string& arg) {
    int slot = -1, from = -1, to = -1;
    char tail = 0;
    const int read = std::sscanf(arg.c_str(), "%d %d %d %c", &slot, &from, &to, &tail);
    if (read != (run ? 3 : 2) || slot < 0 || slot > 7 || from < 0 || from > 0xFFFF) return false;
    if (!run) to = from;
    if (to < from || to > 0xFFFF) return false;
    sim_->state().ncRuns[slot] = {static_cast<std::uint16_t>(from), static_cast<std::uint16_t>(to)};
    return true;
  }

  // "K S N [V]": kind M or R, set 0 to 2, a number the controller holds.
  bool applyValue(bool set, const std::string& arg) {
    char kind = 0;
    int valueSet = -1, number = -1, used = 0;
    if (std::sscanf(arg.c_str(), "%c %d %d %n", &kind, &valueSet, &number, &used) < 3) return false;
    if ((kind != 'M' && kind != 'R') || valueSet < 0 || valueSet > 2) return false;
    auto& values = sim_->state().values[kind][valueSet];
    const auto it = values.find(number);
    if (it == values.end()) return false;
    const std::string value = arg.substr(static_cast<std::size_t>(used));
    if (set == value.empty()) return false;
    if (set)
      it->second.text = value;
    else
      std::printf("value %c %d %d %s\n", kind, valueSet, number, it->second.text.c_str());
    return true;
  }

  bool setPoint(const std::string& arg) {
    int number = 0, index = 0;
    double x = 0, y = 0;
    char tail = 0;
    if (std::sscanf(arg.c_str(), "%d %d %lf %lf %c", &number, &index, &x, &y, &tail) != 4) return false;
    return tools::kvxsim::setCurvePoint(sim_->state(), number, index, x, y);
  }

  // The bus table as a "bustabelle.abs": loaded into the controller (in its
  // byte order), or the one it holds written out.
  bool busTable(const std::string& arg) {
    std::string& held = sim_->state().busTable;
    if (arg == "none") {
      held.clear();
      return true;
    }
    if (arg.rfind("save ", 0) == 0) {
      std::uint8_t image[fieldbus::kBusTableBytes] = {};
      const CSRecordCodec codec;
      if (held.size() == fieldbus::kBusTableBytes) std::memcpy(image, held.data(), held.size());
      codec.SwapTableByteOrder(image);
      return codec.WriteBusTableFile(arg.substr(5), image, image + fieldbus::kBusHeaderBytes) == 0;
    }
    return tools::kvxsim::loadBusTable(sim_->state(), arg);
  }

  bool setMonitorFault(const std::string& arg) {
    using tools::kvxsim::SimMonitorFault;
    static const std::map<std::string, SimMonitorFault> kinds = {{"none", SimMonitorFault::None},
                                                                 {"noend", SimMonitorFault::NoEndRecord},
                                                                 {"noecho", SimMonitorFault::NoEcho},
                                                                 {"noprompt", SimMonitorFault::NoPrompt}};
    const auto it = kinds.find(arg);
    if (it == kinds.end()) return false;
    sim_->monitor().setFault(it->second);
    return true;
  }

  // "SLOT DIGITS": the header date of the program the slot holds.
  bool setStamp(const std::string& arg) {
    int slot = -1;
    char digits[16] = {}, tail = 0;
    if (std::sscanf(arg.c_str(), "%d %15s %c", &slot, digits, &tail) != 2) return false;
    const std::string date = digits;
    if (date.size() != 14 || date.find_first_not_of("0123456789") != std::string::npos) return false;
    const auto it = sim_->state().ncPrograms.find(tools::kvxsim::ncTypeOfSlot(slot));
    if (it == sim_->state().ncPrograms.end()) return false;
    it->second.date = date;
    return true;
  }

  // "M.NN": the version the firmware monitor reports from now on.
  bool setMonitorVersion(const std::string& arg) {
    int major = 0, minor = 0;
    char tail = 0;
    if (std::sscanf(arg.c_str(), "%d.%d%c", &major, &minor, &tail) != 2 || major < 0 || minor < 0)
      return false;
    sim_->monitor().setVersion(major, minor);
    return true;
  }

  bool inject(tools::kvxsim::SimFault fault) {
    sim_->injectNext(std::move(fault));
    return true;
  }

  tools::kvxsim::SimLine& line_;
  tools::kvxsim::SimController* sim_;  // the station the lines concern
  std::string pending_;
  bool silent_ = false;
  long delayMs_ = 0;
};

// The panel output repeats its display while it is on.
class PanelRepeat {
 public:
  bool due(tools::kvxsim::SimLine& line) {
    if (line.activePanel() == nullptr) return false;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(tools::kvxsim::kPanelRepeatMs)) return false;
    last_ = now;
    return true;
  }
  void sent() { last_ = std::chrono::steady_clock::now(); }

 private:
  std::chrono::steady_clock::time_point last_{};
};

void serve(int master, tools::kvxsim::SimLine& sim) {
  pollfd fds[2] = {{master, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  char buf[4096];
  ControlInput control(sim);
  PanelRepeat panel;
  bool hungUp = false;
  while (!g_stop) {
    if (panel.due(sim) && !control.silent() && !writeAll(master, sim.activePanel()->frame())) return;
    // While nobody holds the line the master reports a hang-up at once: look
    // again after a pause instead of spinning.
    fds[0].fd = hungUp ? -1 : master;
    if (poll(fds, 2, hungUp ? 20 : 100) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      if (!control.take(buf, read(STDIN_FILENO, buf, sizeof buf))) return;  // controlling side gone
    }
    if (hungUp) {
      hungUp = false;
      continue;
    }
    // Bytes that came before the hang-up are read first.
    if ((fds[0].revents & POLLHUP) && !(fds[0].revents & POLLIN)) {
      sim.hangUp();
      hungUp = true;
      continue;
    }
    if (!(fds[0].revents & POLLIN)) continue;
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) continue;
    // A silent controller still takes every byte, so that it picks up the
    // line's framing again at once when it answers again.
    const auto chunks = sim.receive(std::string_view(buf, static_cast<std::size_t>(n)));
    if (!chunks.empty()) {
      if (const long delayMs = control.takeDelayMs()) usleep(static_cast<useconds_t>(delayMs) * 1000);
    }
    for (std::size_t i = 0; i < chunks.size(); ++i) {
      if (control.silent()) continue;
      if (i > 0) usleep(2000);  // lets each chunk reach the host as a chunk of its own
      if (!writeAll(master, chunks[i])) return;
    }
    if (!chunks.empty()) panel.sent();
  }
}

}  // namespace

// The controller at `station` as the options describe it; false with a
// message on standard error when its data cannot be read.
bool buildState(const Options& options, int station, tools::kvxsim::SimState& state) {
  state.station = static_cast<std::uint8_t>(station);
  state.identification = kSampleIdentification;
  state.lenient = options.lenient;
  state.recordingValues = options.recordingValues;
  state.recordingPollsPerStep = options.recordingPolls;
  for (const std::string& assignment : options.monitorAnswers) {
    if (!tools::kvxsim::setMonitorAnswer(state, assignment)) {
      std::fprintf(stderr, "kvxsim: --monitor-answer needs COMMAND=REPLY, not \"%s\"\n", assignment.c_str());
      return false;
    }
  }
  tools::kvxsim::loadSampleCurves(state);
  if (!options.diag.empty()) {
#ifdef KVXSIM_DIAG
    std::string error;
    if (!tools::kvxsim::loadDiagCatalogue(options.diag, state, error)) {
      std::fprintf(stderr, "kvxsim: cannot read the diagnosis catalogue %s: %s\n", options.diag.c_str(),
                   error.c_str());
      return false;
    }
#else
    std::fprintf(stderr, "kvxsim: --diag needs the mask engine in the build\n");
    return false;
#endif
  }
  const auto own = options.stationFolders.find(station);
  const std::string folder = own != options.stationFolders.end() ? own->second : options.controllerFolder;
  if (!folder.empty()) {
    std::string error;
    if (tools::kvxsim::seedFromController(state, folder, error) != 0) {
      std::fprintf(stderr, "kvxsim: %s\n", error.c_str());
      return false;
    }
  }
  if (!options.identification.empty()) state.identification = options.identification;
  // A controller folder's check script gave its replies; without a folder
  // this is the sample controller, which gives those of its script.
  if (folder.empty()) {
    state.monitorAnswers.try_emplace("vk", "5_22a");
    state.monitorAnswers.try_emplace("ar", "0");
  }
  return true;
}

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: kvxsim [--station N | --stations N,M...] [--trickle] [--lenient] [--ident TEXT]\n"
                 "              [--monitor-version M.NN] [--diag FILE] [--controller [N=]FOLDER]...\n"
                 "              [--recording-values N] [--recording-polls N]\n"
                 "              [--monitor-answer COMMAND=REPLY]...\n"
                 "       kvxsim --can PLUGIN:INTERFACE [--node N]\n");
    return 2;
  }
  signal(SIGTERM, onSignal);
  signal(SIGINT, onSignal);
  if (!options.canBus.empty()) {
    static volatile int stop = 0;
    struct sigaction action {};
    action.sa_handler = [](int) { stop = 1; };
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    return tools::kvxsim::ServeCanNode(argc, argv, options.canBus, options.node, stop);
  }
  std::vector<tools::kvxsim::SimState> states(options.stations.size());
  for (std::size_t i = 0; i < states.size(); ++i)
    if (!buildState(options, options.stations[i], states[i])) return 2;
  int slave = -1;
  std::string path;
  const int master = openPty(slave, path);
  if (master < 0) {
    std::fprintf(stderr, "kvxsim: cannot open a pseudo-terminal: %s\n", std::strerror(errno));
    return 1;
  }
  tools::kvxsim::SimLine line(std::move(states));
  for (std::size_t i = 0; i < line.size(); ++i)
    line.at(i).monitor().setVersion(options.monitorMajor, options.monitorMinor);
  if (options.trickle) line.setDelivery(tools::kvxsim::SimDelivery::Trickle);
  std::printf("%s\n", path.c_str());
  std::fflush(stdout);
  serve(master, line);
  close(master);
  return 0;
}
