#pragma once
// A console reporter that also keeps each benchmark's real time and CPU time
// per iteration (each the best of its repetitions), so that a benchmark
// program can print, after the run, how the engine's way compares with the
// plain way measured in the same run. On a shared machine the real-time
// ratio swings with the neighbours' load (up to twice either way); the CPU
// time ratio, printed beside it, counts only this process's own work. For a
// benchmark with manual timing the CPU time covers the whole iteration, its
// untimed setup included.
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
      keepBest(times_, run.benchmark_name(), run.GetAdjustedRealTime());
      keepBest(cpuTimes_, run.benchmark_name(), run.GetAdjustedCPUTime());
    }
  }

  // Real time per iteration of a benchmark, in its own unit; 0 when it did not run.
  double time(const std::string& name) const { return find(times_, name); }
  // CPU time per iteration, in the same unit; 0 when it did not run.
  double cpuTime(const std::string& name) const { return find(cpuTimes_, name); }

  // time(name) / time(base); 0 when either did not run.
  double ratio(const std::string& name, const std::string& base) const {
    return divide(time(name), time(base));
  }
  // cpuTime(name) / cpuTime(base); 0 when either did not run.
  double cpuRatio(const std::string& name, const std::string& base) const {
    return divide(cpuTime(name), cpuTime(base));
  }

  // Prints "label: <time> vs <time>   ratio <r>   cpu <time> vs <time>   ratio <c>"
  // when both ran.
  void printRatio(const char* label, const std::string& name, const std::string& base) const {
    if (time(name) <= 0 || time(base) <= 0) return;
    std::printf("%-28s %10.1f vs %10.1f   ratio %.2f   cpu %10.1f vs %10.1f   ratio %.2f\n", label,
                time(name), time(base), ratio(name, base), cpuTime(name), cpuTime(base),
                cpuRatio(name, base));
  }

 private:
  static void keepBest(std::map<std::string, double>& times, const std::string& name,
                       double value) {
    const auto [slot, added] = times.emplace(name, value);
    if (!added) slot->second = std::min(slot->second, value);
  }
  static double find(const std::map<std::string, double>& times, const std::string& name) {
    const auto found = times.find(name);
    return found == times.end() ? 0 : found->second;
  }
  static double divide(double numerator, double denominator) {
    return numerator > 0 && denominator > 0 ? numerator / denominator : 0;
  }

  std::map<std::string, double> times_;
  std::map<std::string, double> cpuTimes_;
};

}  // namespace orvix::bench
