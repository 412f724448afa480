// The per-frame step of 100 keyframe model nodes of 5,041 vertices each
// (one shared model of four keys), against the same interpolation written
// with glm::mix over the same key arrays into as many output arrays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "orvix/engine/character/character_startup.h"
#include "orvix/engine/character/model/nkeyframe.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "support/model_file_writer.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

using namespace orvix::test::model_files;
using orvix::engine::Nkeyframe;

constexpr int kNodes = 100;
constexpr float kFrameSeconds = 1.0f / 60.0f;

// A 70 by 70 grid (71 x 71 = 5,041 welded vertices) rippling over four
// frames; "wave" plays them at 30 frames a second.
KeyframePlan RipplingGrid() {
  // Each frame starts as a copy of the one base mesh and only p[2] is rewritten, so every key has
  // the same vertex count and order. The wave's phase moves on by 1.5 radians a frame: 0, 1.5, 3
  // and 4.5.
  KeyframePlan plan;
  plan.model = GridModel(70, 70, false);
  for (int f = 0; f < 4; ++f) {
    MeshPlan mesh = plan.model.meshes[0];
    for (Vec3& p : mesh.positions)
      p[2] = 0.2f * std::sin(0.3f * p[0] + 1.5f * static_cast<float>(f));
    plan.frames.push_back({mesh});
  }
  plan.actions = {{"wave", 0, 0, 4, 1, 30.0f}};
  return plan;
}

// Starts the kernel, writes the model file and loads the nodes from it. The members are
// initialised before the constructor's body runs, so disk already exists when it is mounted. They
// are destroyed in reverse order, so the nodes go before the directory.
struct World {
  World() {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::InstallCharacterStartHooks();
    orvix::engine::registerEngineObjectTypes();
    // With asynchronous loading off, the benchmarks can test isBuilt() straight after construction
    // without waiting for a loader.
    orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    q5Kernel_CreateDirectory("/bench");
    q5Kernel_MountVFS("/bench", orvix::kernel::VFS_TYPE_PHYSICS, disk.root().c_str());
    const std::string bytes = KeyframeModelFile(RipplingGrid());
    // The stream is a temporary that ends with this statement, which flushes and closes the file
    // before the first node loads it.
    std::ofstream(disk.path() / "grid.kfm", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    for (int i = 0; i < kNodes; ++i) {
      orvix::utils::AutoRef<Nkeyframe> node(q5Kernel_CreateObject("Nkeyframe"));
      node->setAttribFile("/bench/grid.kfm");
      node->setAttribCycleName("wave");
      node->load(nullptr, nullptr);
      nodes.push_back(node);
    }
  }
  orvix::test::TempDir disk;
  std::vector<orvix::utils::AutoRef<Nkeyframe>> nodes;
};

// Built on the first call, which both benchmarks make ahead of their timed loop, so setup is not
// measured. Later calls share the same nodes.
World& TheWorld() {
  static World world;
  return world;
}

void BM_KeyframeAnimate(benchmark::State& state) {
  World& world = TheWorld();
  if (!world.nodes[0]->isBuilt()) return state.SkipWithError("the model did not load");
  uint32_t frame = 0;
  for (auto _ : state) {
    ++frame;
    for (auto& node : world.nodes) {
      node->updateTime(frame, kFrameSeconds);
      node->animate();
    }
    benchmark::DoNotOptimize(world.nodes[0]->renderData(0)->_positions.data());
  }
  // The count is for one node, not the sum over all kNodes.
  state.counters["vertices"] = static_cast<double>(world.nodes[0]->renderData(0)->getVertexCount());
}

// The same key pair search and interpolation per node, written plainly
// with glm over the model's own key arrays.
void BM_GlmMix(benchmark::State& state) {
  World& world = TheWorld();
  if (!world.nodes[0]->isBuilt()) return state.SkipWithError("the model did not load");
  const auto* model = world.nodes[0]->model();
  const auto& keys = model->keys();
  const auto& times = model->keyTimes();
  const auto* wave = model->findAction("wave");
  // The count of the first key bounds the reads from the other keys too, which holds because
  // RipplingGrid gives them equal meshes.
  const size_t count = keys[0][0]->_positions.size();
  std::vector<std::vector<glm::vec3>> out(kNodes, std::vector<glm::vec3>(count));
  std::vector<float> clock(kNodes, 0.0f);
  for (auto _ : state) {
    for (int n = 0; n < kNodes; ++n) {
      // Each key time is a span, and sum is the end of span i. With spans of 1/30 s and a clock of
      // 0.05, the first end, 0.033, is passed and the second, 0.067, is not, so a is firstKey + 1
      // and f is (0.05 - 0.067 + 0.033) / 0.033, about 0.5.
      float sum = 0.0f;
      uint32_t a = wave->firstKey;
      float f = 1.0f;
      for (uint32_t i = 0; i + 1 < wave->keyCount; ++i) {
        sum += times[wave->firstKey + i];
        if (sum > clock[n]) {
          a = wave->firstKey + i;
          // times[a] cannot be zero here: the sum has only just passed the clock, so this span
          // added something to it.
          f = (clock[n] - sum + times[a]) / times[a];
          break;
        }
      }
      // The search stops at the last key but one, so the clamp matters for an action of a single
      // key, where b must equal a.
      const uint32_t b = std::min(a + 1, wave->firstKey + wave->keyCount - 1);
      const auto* pa = reinterpret_cast<const glm::vec3*>(keys[a][0]->_positions.data());
      const auto* pb = reinterpret_cast<const glm::vec3*>(keys[b][0]->_positions.data());
      glm::vec3* o = out[static_cast<size_t>(n)].data();
      for (size_t v = 0; v < count; ++v) o[v] = glm::mix(pa[v], pb[v], f);
      // The clock moves after the blend, so the first pass shows time 0. Going past the end
      // restarts at exactly 0 and drops the overshoot.
      clock[n] += kFrameSeconds;
      if (clock[n] > wave->duration) clock[n] = 0.0f;
    }
    benchmark::DoNotOptimize(out[0].data());
  }
}

BENCHMARK(BM_KeyframeAnimate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlmMix)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Comes before any benchmark runs, because the first one builds the World and with it starts the
  // kernel.
  orvix::bench::SilenceConsoleLog();
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nratio engine / anchor (target: animate 1.2)\n");
  // The two names must match the registered function names, as the reporter looks the timings up
  // by them.
  reporter.printRatio("animate 100 nodes of 5,041 vertices", "BM_KeyframeAnimate", "BM_GlmMix");
  benchmark::Shutdown();
  return 0;
}
