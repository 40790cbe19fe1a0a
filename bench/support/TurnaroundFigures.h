#pragma once
// Figures of the turnaround benchmarks: a duration in microseconds, and a
// line with the median and 99th percentile of a series.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace bench::support {

inline double micros(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

// Prints what (padded to width characters), the median and the 99th
// percentile of v, and how many figures there are.
inline void reportMicros(int width, const char* what, std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::printf("%-*s median %8.1f us   p99 %8.1f us   (n=%zu)\n", width, what, v[v.size() / 2],
              v[v.size() * 99 / 100], v.size());
}

}  // namespace bench::support
