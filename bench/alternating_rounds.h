#pragma once
// Ten alternating rounds of a way and its anchor, each timed once per round;
// prints the medians and their ratio. Beside Google Benchmark's best times,
// the medians show how the pair compares under the same load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <vector>

namespace orvix::bench {

inline double MillisecondsOf(size_t (*work)()) {
  const auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(work());
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Ten rounds, each running ours and then its anchor.
inline void AlternatingRounds(const char* label, size_t (*ours)(), size_t (*anchor)()) {
  std::vector<double> mine;
  std::vector<double> theirs;
  for (int round = 0; round < 10; ++round) {
    mine.push_back(MillisecondsOf(ours));
    theirs.push_back(MillisecondsOf(anchor));
  }
  const double a = Median(mine);
  const double b = Median(theirs);
  std::printf("%-36s median %9.2f ms vs %9.2f ms   ratio %.2f\n", label, a, b, b > 0 ? a / b : 0);
}

}  // namespace orvix::bench
