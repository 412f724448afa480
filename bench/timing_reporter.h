#pragma once
// A console reporter that also keeps each benchmark's real time per
// iteration (the best of its repetitions), so that a benchmark program can print, after the run,
// how the engine's way compares with the plain way measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace orvix::bench {

class TimingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With --benchmark_repetitions the best repetition counts, for the
    // anchor as for the engine: on a shared machine the others mostly
    // measure the neighbours.
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations <= 0) continue;
      const auto [slot, added] = times_.emplace(run.benchmark_name(), run.GetAdjustedRealTime());
      if (!added) slot->second = std::min(slot->second, run.GetAdjustedRealTime());
    }
  }

  // Time per iteration of a benchmark, in its own unit; 0 when it did not run.
  double time(const std::string& name) const {
    const auto found = times_.find(name);
    return found == times_.end() ? 0 : found->second;
  }

  // time(name) / time(base); 0 when either did not run.
  double ratio(const std::string& name, const std::string& base) const {
    const double denominator = time(base);
    return denominator > 0 ? time(name) / denominator : 0;
  }

  // Prints "label: <time> vs <time>   ratio <r>" when both ran.
  void printRatio(const char* label, const std::string& name, const std::string& base) const {
    if (time(name) <= 0 || time(base) <= 0) return;
    std::printf("%-28s %10.1f vs %10.1f   ratio %.2f\n", label, time(name), time(base),
                ratio(name, base));
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace orvix::bench
