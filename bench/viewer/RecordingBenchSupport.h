#pragma once
// What the viewer's benchmarks share: the 8 x 1,000,000 recording they read,
// the floor a read is measured against (in the same run, so that a loaded
// machine slows both), and memory and processor figures of the process as
// they are: nothing here resets the process's own counters.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "viewer/core/Grafikfilter.h"
#include "viewer/core/Kurven.h"
#include "viewer/core/Real48.h"
#include "viewer/core/ViewerConstants.h"

namespace viewer::bench {

inline constexpr int kChannels = 8;
inline constexpr int kSamples = 1'000'000;

inline double samplesMb() { return kChannels * double{kSamples} * sizeof(double) / (1024.0 * 1024.0); }

// The recording (a sine per channel) as GRF, written by our own writer.
inline void writeBigRecording(const std::string& path) {
  TKurven set;
  set.WerteanzahlAendern(true, kSamples);
  set.SetZeitabstand(1.0);
  for (int c = 0; c < kChannels; ++c) {
    TKurve* k = set.Hinzufuegen();
    k->SetName("Kanal " + std::to_string(c));
    double* v = k->WerteDaten();
    for (int i = 0; i < kSamples; ++i) v[i] = std::sin(i * 0.001 * (c + 1)) * 100.0;
  }
  SaveRecording(set, path);
}

inline double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The limit of a GRF read: the file's values read from the page cache in
// pieces and decoded into arrays that are already in memory, nothing else.
class ReadFloor {
 public:
  explicit ReadFloor(std::string path)
      : path_(std::move(path)),
        arrays_(kChannels, std::vector<double>(kSamples, 1.0)),
        piece_(kGrfPieceValues * kReal48Size) {}

  double runMs() {
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(path_.c_str(), O_RDONLY);
    if (fd < 0) return -1.0;
    ::lseek(fd, static_cast<off_t>(kGrfHeaderSize + kGrfChannelRecordSize * kChannels), SEEK_SET);
    for (auto& values : arrays_) {
      for (std::size_t done = 0; done < values.size();) {
        const std::size_t count = std::min(kGrfPieceValues, values.size() - done);
        if (::read(fd, piece_.data(), count * kReal48Size) != static_cast<ssize_t>(count * kReal48Size))
          break;
        real48::decodeMany(piece_.data(), count, values.data() + done);
        done += count;
      }
    }
    ::close(fd);
    return msSince(start);
  }
  double last() const { return arrays_.back().back(); }

 private:
  std::string path_;
  std::vector<std::vector<double>> arrays_;
  std::vector<unsigned char> piece_;
};

// Processor time of the whole process, every thread, in ms; minor page faults.
inline double processCpuMs() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}
inline long minorFaults() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

// Resident or peak resident memory in kB (Linux /proc).
inline long statusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
  }
  return -1;
}

// What a job needs at its peak, in MB: run in a child process, its peak
// resident size less its size before the job. This process's own peak stays
// what it is. Negative when the child failed.
inline double peakMbOf(const std::function<void()>& job) {
  int fds[2];
  if (::pipe(fds) != 0) return -1.0;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    long grown = -1;
    try {
      const long before = statusKb("VmRSS:");
      job();
      grown = statusKb("VmHWM:") - before;
    } catch (...) {}
    const ssize_t written = ::write(fds[1], &grown, sizeof grown);
    ::_exit(written == sizeof grown ? 0 : 1);
  }
  ::close(fds[1]);
  long grown = -1;
  const ssize_t got = pid > 0 ? ::read(fds[0], &grown, sizeof grown) : 0;
  ::close(fds[0]);
  if (pid > 0) ::waitpid(pid, nullptr, 0);
  return got == sizeof grown && grown >= 0 ? grown / 1024.0 : -1.0;
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace viewer::bench
