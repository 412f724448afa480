// Lines per second through the logger into its log file, against a plain
// fprintf + fflush loop writing the same message to a file, and the same
// loop writing lines as long as the logger's (tag and time stamp included).
// The message alone is also formatted by the logger's formatter and by
// vsnprintf into a buffer. Prints the ratios of the times after the runs; run it with
// --benchmark_repetitions=N --benchmark_enable_random_interleaving=true on a
// shared machine (the best repetition of each counts).
#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>

#include "log_format.h"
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

// Writes one line per iteration with writeLine(file, n) into a fresh file,
// flushing after each.
template <typename WriteLine>
void plainLines(benchmark::State& state, const char* fileName, WriteLine writeLine) {
  const std::string path = scratchFolder() + "/" + fileName;
  FILE* file = std::fopen(path.c_str(), "w+");
  if (file == nullptr) {
    state.SkipWithError("cannot open the file");
    return;
  }
  int64_t n = 0;
  for (auto _ : state) {
    writeLine(file, static_cast<int>(++n));
    std::fflush(file);
  }
  state.SetItemsProcessed(state.iterations());
  std::fclose(file);
}

void BM_PlainFprintfFflush(benchmark::State& state) {
  plainLines(state, "plain.log", [](FILE* file, int n) {
    std::fprintf(file, "[Bench::line] value %d of %s\r\n", n, "run");
  });
}

// The same loop writing the bytes the logger writes per line: its level tag
// and a time stamp of the same width before the message.
void BM_PlainFprintfFflushWholeLine(benchmark::State& state) {
  plainLines(state, "plain-whole.log", [](FILE* file, int n) {
    std::fprintf(file, "<Info>%s [Bench::line] value %d of %s\r\n", "1217-052500 000", n, "run");
  });
}

// The line's message formatted into a buffer, by the given formatter.
template <int (*Format)(char*, size_t, const char*, va_list)>
void formatMessage(char* out, size_t capacity, const char* format, ...) {
  va_list args;
  va_start(args, format);
  Format(out, capacity, format, args);
  va_end(args);
}

int libraryFormat(char* out, size_t capacity, const char* format, va_list args) {
  return std::vsnprintf(out, capacity, format, args);
}

template <int (*Format)(char*, size_t, const char*, va_list)>
void messageOnly(benchmark::State& state) {
  char buffer[256];
  int n = 0;
  for (auto _ : state) {
    formatMessage<Format>(buffer, sizeof buffer, "[Bench::line] value %d of %s\r\n", ++n, "run");
    benchmark::DoNotOptimize(buffer);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_MessageLogFormat(benchmark::State& state) { messageOnly<FormatLogText>(state); }
void BM_MessageVsnprintf(benchmark::State& state) { messageOnly<libraryFormat>(state); }

BENCHMARK(BM_LoggerFileAppender);
BENCHMARK(BM_PlainFprintfFflush);
BENCHMARK(BM_PlainFprintfFflushWholeLine);
BENCHMARK(BM_MessageLogFormat);
BENCHMARK(BM_MessageVsnprintf);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // Time per line; the speed ratio (lines per second) is its inverse.
  reporter.printRatio("time per line, logger / fprintf+fflush", "BM_LoggerFileAppender",
                      "BM_PlainFprintfFflush");
  reporter.printRatio("same bytes per line", "BM_LoggerFileAppender",
                      "BM_PlainFprintfFflushWholeLine");
  reporter.printRatio("message alone, own / vsnprintf", "BM_MessageLogFormat",
                      "BM_MessageVsnprintf");
  return 0;
}
