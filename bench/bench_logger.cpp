// Lines per second through the logger into its log file, against a plain
// fprintf + fflush loop writing the same message to a file. Prints the ratio
// of the two rates after the runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "orvix/kernel/appender_file.h"
#include "orvix/kernel/logger.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

using namespace orvix::kernel;

// One private folder for the run, removed at exit.
std::string scratchFolder() {
  static const orvix::test::TempDir folder;
  return folder.root();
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

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // Time per line; the speed ratio (lines per second) is its inverse.
  reporter.printRatio("time per line, logger / fprintf+fflush", "BM_LoggerFileAppender",
                      "BM_PlainFprintfFflush");
  return 0;
}
