// Lines per second through the logger into its log file, against a plain
// fprintf + fflush loop writing the same message to a file. Prints the ratio
// of the two rates after the runs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "orvix/kernel/appender_file.h"
#include "orvix/kernel/logger.h"

namespace {

using namespace orvix::kernel;

std::string scratchFolder() {
  static const std::string folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "bench-logger-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  return folder;
}

void BM_LoggerFileAppender(benchmark::State& state) {
  LOGGER& logger = LOGGER::instance();
  // Only the file receives lines, as the console would dominate the time.
  logger.removeAppender(&Appender_Console::instance());
  logger.removeAppender(&Appender_OutputDebug::instance());
  logger.removeAppender(&Appender_MDebug::instance());
  Appender_File appender;
  const std::string path = scratchFolder() + "/logger.log";
  if (!logger.addAppender(&appender, LOG_ALL, const_cast<char*>(path.c_str()))) {
    state.SkipWithError("cannot open the log file");
    return;
  }
  int64_t n = 0;
  for (auto _ : state) LogInfo("[Bench::line] value %d of %s\r\n", static_cast<int>(++n), "run");
  state.SetItemsProcessed(state.iterations());
  logger.removeAppender(&appender);
}

void BM_PlainFprintfFflush(benchmark::State& state) {
  const std::string path = scratchFolder() + "/plain.log";
  FILE* file = std::fopen(path.c_str(), "w+");
  if (file == nullptr) {
    state.SkipWithError("cannot open the file");
    return;
  }
  int64_t n = 0;
  for (auto _ : state) {
    std::fprintf(file, "[Bench::line] value %d of %s\r\n", static_cast<int>(++n), "run");
    std::fflush(file);
  }
  state.SetItemsProcessed(state.iterations());
  std::fclose(file);
}

BENCHMARK(BM_LoggerFileAppender);
BENCHMARK(BM_PlainFprintfFflush);

// Prints as usual and keeps each run's rate for the ratio.
class RateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto it = run.counters.find("items_per_second");
      if (it != run.counters.end()) rates[run.run_name.function_name] = it->second.value;
    }
  }
  std::map<std::string, double> rates;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double logger = reporter.rates["BM_LoggerFileAppender"];
  const double plain = reporter.rates["BM_PlainFprintfFflush"];
  if (logger > 0 && plain > 0)
    std::printf("logger file appender / plain fprintf+fflush: %.3f (%.0f vs %.0f lines/s)\n",
                logger / plain, logger, plain);
  std::error_code ignored;
  std::filesystem::remove_all(scratchFolder(), ignored);
  return 0;
}
