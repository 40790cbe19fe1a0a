#pragma once
// Floors that benchmarks set their figures against, measured in the same run
// so that both share the machine's load: what the disk or the system cannot
// do faster, whatever the suite does.

#include <cstddef>
#include <string>
#include <vector>

namespace suite::testing {

// One durable replace of a file of `bytes` bytes in folder: written to a
// temporary file, its data synced, renamed over the file. Milliseconds.
double durableReplaceMs(const std::string& folder, std::size_t bytes);
// Files of the given sizes made durable together in folder, as a command
// that writes several files does: each written to a temporary file, its
// writeback started and the file renamed over its name, then each one's data
// waited for and the folder synced once. Milliseconds.
double durableSetMs(const std::string& folder, const std::vector<std::size_t>& sizes);
// `files` files of `bytes` bytes each written into folder with plain writes,
// nothing synced. Milliseconds.
double plainWritesMs(const std::string& folder, std::size_t files, std::size_t bytes);
// The whole file read into memory, as the page cache gives it; -1 when it
// cannot be read. Milliseconds.
double readFileMs(const std::string& path);
// The files read, as the page cache gives them, and each split once by a
// plain parse into "section\nkey" -> value (one hash table a file, no
// checks), as the limit of reading a settings file. Adds the keys found to
// *keys when given; -1 when a file cannot be read. Milliseconds.
double iniParseMs(const std::vector<std::string>& paths, std::size_t* keys = nullptr);
// The files read, as the page cache gives them, and each split once into its
// lines (views into the bytes, no checks), as the limit of reading a file of
// lines. Adds the lines found to *lines when given; -1 when a file cannot
// be read. Milliseconds.
double lineSplitMs(const std::vector<std::string>& paths, std::size_t* lines = nullptr);
// A process of program with args from its start to its exit, its output
// thrown away; -1 when it could not run or did not exit with exitCode.
// Milliseconds.
double processRunMs(const std::string& program, const std::vector<std::string>& args = {}, int exitCode = 0);

// One run of a process: its wall time and the processor time (user and
// system) it spent, both in milliseconds; -1 for both when it could not run,
// did not exit with exitCode, or was still running after limitMs (then it
// is killed).
struct ProcessRun {
  double wallMs = -1;
  double cpuMs = -1;
  bool ok() const { return wallMs >= 0; }
};
ProcessRun runProcess(const std::string& program, const std::vector<std::string>& args, int exitCode,
                      int limitMs);
// The median of the figures (0 when there are none).
double median(std::vector<double> figures);

}  // namespace suite::testing
