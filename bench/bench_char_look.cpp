// The look table against the plain parse of its file, measured in the same
// run: LoadCharModelConfig of a generated 2,000-look charlook.xml (each
// look with a detail of fifteen choices and a shoulder; the file read
// through the virtual file system, parsed, every look copied and read,
// every detail listed) against TinyXML's LoadFile of the same file.
// Google Benchmark measures each way; then ten alternating rounds give
// medians and their ratio. Aim: at most 3 times the anchor.
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "alternating_rounds.h"
#include "client/characters/char_model_config.h"
#include "quiet_log.h"
#include "support/char_look_writer.h"
#include "support/data_config_mount.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

constexpr int kLooks = 2000;

struct Folder {
  Folder() {
    path = (disk.path() / "charlook.xml").string();
    std::ofstream(path, std::ios::binary) << orvix::test::CharLookWriter::manyLooks(kLooks);
  }
  // The kernel's log stays private before the mount starts the kernel.
  bool quiet = (orvix::bench::KeepKernelLogPrivate(), true);
  orvix::test::TempDir disk;
  orvix::test::DataConfigMount mount{disk.root()};
  std::string path;
};

Folder& folder() {
  static Folder instance;
  return instance;
}

size_t lookTableLoad() {
  client::characters::ResetCharModelConfigForTest();
  client::characters::LoadCharModelConfig();
  return client::characters::CharModelConfigCount();
}

size_t tinyXmlLoad() {
  TiXmlDocument document;
  document.LoadFile(folder().path.c_str());
  return document.Error() ? 0 : 1;
}

void run(benchmark::State& state, size_t (*work)()) {
  folder();
  for (auto _ : state) benchmark::DoNotOptimize(work());
}

BENCHMARK_CAPTURE(run, LoadCharModelConfig, lookTableLoad)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, TinyXmlLoadFile, tinyXmlLoad)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  folder();
  if (lookTableLoad() != kLooks) {
    std::fprintf(stderr, "the generated look table did not load whole\n");
    return 1;
  }
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nGoogle Benchmark, best times (ms):\n");
  reporter.printRatio("LoadCharModelConfig / LoadFile", "run/LoadCharModelConfig",
                      "run/TinyXmlLoadFile");
  std::printf("\nTen alternating rounds, %d looks:\n", kLooks);
  orvix::bench::AlternatingRounds("LoadCharModelConfig / TinyXML LoadFile", lookTableLoad,
                                  tinyXmlLoad);
  benchmark::Shutdown();
  return 0;
}
