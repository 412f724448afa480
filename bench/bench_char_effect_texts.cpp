// The floating combat texts' frame against the node calls it ends in,
// measured in the same run: layoutHeadTexts over 200 live texts (40
// characters with five texts each, the styles 0 to 5 in turn, measured by
// their nodes' own text extent) against 200 setPosition/setScale pairs on
// the same nodes. Google Benchmark measures each way; then ten
// alternating rounds give medians and their ratio. Aim: at most 2 times
// the anchor. Measure on a release build.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "alternating_rounds.h"
#include "client/characters/client_char_base.h"
#include "client/characters/effect_text_list.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/font/ntextsegment.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"
#include "script/lua_manager.h"
#include "timing_reporter.h"

namespace {

using client::characters::CClientCharBase;
using orvix::engine::Ntextsegment;

constexpr int kCharacters = 40;
constexpr int kTextsEach = 5;
constexpr size_t kTexts = static_cast<size_t>(kCharacters) * kTextsEach;
// The frames of a round of the alternating comparison.
constexpr int kFramesPerRound = 10000;

class BenchChar : public CClientCharBase {
 public:
  BenchChar() : CClientCharBase(client::characters::kCreateWorld) {}
  int32_t useAbility(int32_t, uint8_t, uint8_t, uint8_t) override { return 0; }
};

// 40 characters side by side on the screen with their texts, every text
// past its first frame; frames of no time keep them all alive.
struct Scene {
  Scene() {
    orvix::bench::KeepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    LuaManager::getInstance()->getMainState();
    q5Kernel_RegisterObjectType("Ntextsegment", &orvix::engine::createEngineObject<Ntextsegment>,
                                &orvix::engine::destroyEngineObject<Ntextsegment>,
                                &Ntextsegment::Ntextsegment_ScriptInterface::instance());
    int style = 0;
    for (int c = 0; c < kCharacters; ++c) {
      characters.push_back(std::make_unique<BenchChar>());
      BenchChar& character = *characters.back();
      character._nScreenX = character._nHeadScreenX = 20 * c;
      character._nScreenY = 400;
      character._nHeadScreenY = 320;
      for (int t = 0; t < kTextsEach; ++t) character.AddEffectText("1234", -1, style++ % 6);
    }
    CClientCharBase::layoutHeadTexts(0.3f);
    // The anchor moves the very nodes that the list holds.
    for (const client::characters::EffectTextView& text : client::characters::effectTextsNow())
      nodes.push_back(const_cast<Ntextsegment*>(text.node));
  }
  std::vector<std::unique_ptr<BenchChar>> characters;
  std::vector<Ntextsegment*> nodes;
};

Scene& scene() {
  static Scene instance;
  return instance;
}

size_t layoutFrame() {
  CClientCharBase::layoutHeadTexts(0.0f);
  return client::characters::effectTextCount();
}

size_t plainPairs() {
  const std::vector<Ntextsegment*>& nodes = scene().nodes;
  for (size_t i = 0; i < nodes.size(); ++i) {
    nodes[i]->setScale(1.0f + static_cast<float>(i) * 0.001f);
    nodes[i]->setPosition(static_cast<int32_t>(i), static_cast<int32_t>(2 * i));
  }
  benchmark::ClobberMemory();
  return nodes.size();
}

template <size_t (*work)()>
size_t manyFrames() {
  size_t total = 0;
  for (int i = 0; i < kFramesPerRound; ++i) total += work();
  return total;
}

void run(benchmark::State& state, size_t (*work)()) {
  scene();
  for (auto _ : state) benchmark::DoNotOptimize(work());
}

BENCHMARK_CAPTURE(run, LayoutHeadTexts, layoutFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(run, PlainSetPositionSetScale, plainPairs)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  scene();
  if (layoutFrame() != kTexts || scene().nodes.size() != kTexts) {
    std::fprintf(stderr, "the texts of the scene did not all stay: %zu\n",
                 client::characters::effectTextCount());
    return 1;
  }
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nGoogle Benchmark, best times (us):\n");
  reporter.printRatio("layoutHeadTexts / plain pairs", "run/LayoutHeadTexts",
                      "run/PlainSetPositionSetScale");
  std::printf("\nTen alternating rounds of %d frames, %zu texts:\n", kFramesPerRound, kTexts);
  orvix::bench::AlternatingRounds("layoutHeadTexts / setPosition+setScale",
                                  &manyFrames<layoutFrame>, &manyFrames<plainPairs>);
  CClientCharBase::clearEffectTexts();
  scene().characters.clear();
  benchmark::Shutdown();
  return 0;
}
