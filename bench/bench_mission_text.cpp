// The expansion of quest texts against the plain conversion of the same
// bytes, measured in the same run: CStringTransform::TransformStr over
// 1,000 generated quest texts of about 500 bytes with a code every 20
// characters or so (colours, the player's name, links, gold amounts and
// single bars), against glibc's iconv converting the same texts from UTF-8
// to UTF-16LE. Google Benchmark measures each way; then ten alternating
// rounds give medians and their ratio. Aim: at most 5 times the anchor.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstdio>
#include <string>
#include <vector>

#include "alternating_rounds.h"
#include "client/hud/common/mission_text.h"
#include "orvix/kernel/codepage.h"
#include "quiet_log.h"
#include "timing_reporter.h"

namespace {

constexpr int kTexts = 1000;
constexpr size_t kTextBytes = 500;

const std::vector<std::string>& texts() {
  static const std::vector<std::string> all = [] {
    orvix::kernel::SetInternalCodePage(65001);
    client::hud::MissionTextServices services;
    services.player = [](client::hud::MissionTextPlayer& player) {
      player.name = "Rolf";
      player.sex = 2;
      player.race = 2;
      player.job = 4;
      return true;
    };
    services.costGold = [](int32_t task, int32_t widget) { return task * 100 + widget; };
    client::hud::SetMissionTextServices(std::move(services));
    const char* codes[] = {"|c2|", "|n0|", "|s12|Old Tom|", "|g1203|", "|c0|", "| "};
    const char* words[] = {"Bring the ", "wolf pelts ", "to the old ", "hunter at ", "the gate. "};
    std::vector<std::string> generated;
    uint32_t seed = 12345;
    for (int i = 0; i < kTexts; ++i) {
      std::string text;
      text.reserve(kTextBytes + 64);
      while (text.size() < kTextBytes) {
        seed = seed * 1103515245u + 12345u;
        text += words[(seed >> 16) % 5];
        text += words[(seed >> 20) % 5];
        text += codes[(seed >> 8) % 6];
      }
      generated.push_back(std::move(text));
    }
    return generated;
  }();
  return all;
}

size_t transformAll() {
  size_t units = 0;
  client::hud::CStringTransform& transform = client::hud::CStringTransform::instance();
  for (const std::string& text : texts()) {
    const char16_t* out = transform.TransformStr(text.c_str());
    for (; *out != u'\0'; ++out) ++units;
  }
  return units;
}

size_t iconvAll() {
  static iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
  static std::vector<char> out(4 * kTextBytes + 64);
  size_t bytes = 0;
  for (const std::string& text : texts()) {
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* o = out.data();
    size_t outLeft = out.size();
    iconv(cd, &in, &inLeft, &o, &outLeft);
    bytes += out.size() - outLeft;
  }
  return bytes;
}

void run(benchmark::State& state, size_t (*work)()) {
  texts();
  for (auto _ : state) benchmark::DoNotOptimize(work());
}

BENCHMARK_CAPTURE(run, TransformStr, transformAll)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(run, Iconv, iconvAll)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  orvix::bench::SilenceConsoleLog();
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nGoogle Benchmark, best times (us), %d texts of about %zu bytes:\n", kTexts,
              kTextBytes);
  reporter.printRatio("TransformStr / iconv", "run/TransformStr", "run/Iconv");
  std::printf("\nTen alternating rounds:\n");
  orvix::bench::AlternatingRounds("TransformStr / iconv", transformAll, iconvAll);
  benchmark::Shutdown();
  return 0;
}
