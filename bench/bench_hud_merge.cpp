// HUD batch merging: 2 000 one-quad screen entries (two triangles each, with
// colours and texture coordinates, each placed by its own projection)
// merged into one render data per frame, against the same point transforms
// done with glm (mat4 × vec4 and the division by w) plus std::copy of the
// colours and coordinates. Prints the time ratio (merge / glm); the target
// is at most 1.5. Then, on the OpenGL device (its own Xvfb when DISPLAY is
// unset, Mesa's llvmpipe), draws the same HUD with "_bMergeHUD" off and on
// and prints the median frame time and the draw calls of each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <glm/glm.hpp>
#include <memory>
#include <random>
#include <vector>

#include "bench_display.h"
#include "bench_gl_window.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/merged_render_datas.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_datas.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "support/colour_quads.h"
#include "support/x_display_leaks.h"
#include "timing_reporter.h"

namespace {

using orvix::engine::MergedRenderDatas;
using orvix::engine::RenderCollector;
using orvix::engine::RenderDatas;
using orvix::engine::RenderQueue;
using orvix::engine::RenderQueueEntry;
using orvix::math::Matrix44f;
using orvix::math::Vector2f;
using orvix::math::Vector3f;

constexpr int kItems = 2000;
constexpr int kVertices = 6;  // one quad as two triangles

// The HUD of one frame: the quads, their entries and projections.
struct Hud {
  std::vector<std::unique_ptr<RenderDatas>> quads;
  std::vector<RenderQueueEntry*> entries;
  RenderCollector collector;

  Hud() {
    std::mt19937 random(5);
    // With a side of 0.02 the furthest corner lands at about 0.92, so every quad lies inside the
    // -1 to 1 clip range.
    std::uniform_real_distribution<float> place(-0.95f, 0.9f);
    // Corners 0, 1, 2 and then 0, 2, 3. The diagonal is stored twice because the quads carry no
    // indices.
    const Vector3f corners[kVertices] = {{0, 0, 0.5f}, {0.02f, 0, 0.5f},     {0.02f, 0.02f, 0.5f},
                                         {0, 0, 0.5f}, {0.02f, 0.02f, 0.5f}, {0, 0.02f, 0.5f}};
    const Vector2f uv[kVertices] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < kItems; ++i) {
      auto quad = std::make_unique<RenderDatas>();
      quad->addPositions(corners, kVertices);
      quad->addTexCoords(0, uv, kVertices);
      // The multiplication wraps at 32 bits, the shift leaves 24 bits and the top byte is fixed at
      // 0xFF. Item 1 gives 0xFF9E3779.
      const uint32_t colour = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
      const uint32_t colours[kVertices] = {colour, colour, colour, colour, colour, colour};
      quad->addColors(colours, kVertices);
      // The flags name the three streams filled above: positions, colours and the coordinates of
      // stage 0.
      quad->_streamFlags =
          RenderDatas::kPositionFlag | RenderDatas::kColorFlag | RenderDatas::stageBits(0, 2);
      quad->_screenSpace = true;
      quad->_primitiveCount = 2;
      RenderQueueEntry* entry = RenderQueue::takeEntry();
      entry->renderDatas = quad.get();
      entry->projection = Matrix44f();
      // In row-major order elements 3 and 7 end the first two rows, so they shift x and y. This is
      // the only thing that differs between the projections.
      entry->projection.data()[3] = place(random);
      entry->projection.data()[7] = place(random);
      entry->shaderId = 40;
      // The entry already holds the raw pointer. Moving the unique_ptr leaves the object where it
      // is, so that pointer stays valid.
      quads.push_back(std::move(quad));
      entries.push_back(entry);
    }
  }
  // Runs before the members are destroyed, so the entries go back to the queue while their quads
  // still exist.
  ~Hud() {
    for (RenderQueueEntry* entry : entries) RenderQueue::releaseEntry(entry);
  }
};

// Borrowed from main, which owns the Hud and sets this before the benchmarks run.
Hud* g_hud = nullptr;

// Each pass plays one frame: take a merged object, merge all entries into it, then give everything
// back so the next pass starts from the same state.
void BM_MergeHud(benchmark::State& state) {
  orvix::engine::MergedRenderDatasPool pool;
  std::vector<RenderQueueEntry*> drawList;
  for (auto _ : state) {
    MergedRenderDatas* merged = pool.acquire();
    drawList.clear();
    RenderQueueEntry* entry = nullptr;
    // The merged entry comes back through the last argument and belongs to this loop until it is
    // released below.
    merged->mergeGroup(&g_hud->collector, g_hud->entries, drawList, &entry);
    benchmark::DoNotOptimize(merged->_positions.data());
    RenderQueue::releaseEntry(entry);
    // No device runs here to upload the merged data, so the pending list is emptied by hand before
    // the pool takes its objects back.
    RenderQueue::pendingUpdates().clear();
    pool.reset();
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_MergeHud)->Unit(benchmark::kMicrosecond);

// The anchor: the same vertices through glm, the other lists copied.
void BM_GlmTransforms(benchmark::State& state) {
  // The target buffers, 12000 vertices each, are allocated once outside the loop, so only
  // transforming and copying are timed.
  std::vector<glm::vec3> positions(size_t(kItems) * kVertices);
  std::vector<glm::vec2> coordinates(positions.size());
  std::vector<uint32_t> colours(positions.size());
  std::vector<glm::mat4> matrices;
  for (RenderQueueEntry* entry : g_hud->entries) {
    const float* e = entry->projection.data();
    // glm is column-major: its transpose of the row-major matrix.
    glm::mat4 m;
    // The x shift e[3], in row 0 and column 3, becomes m[3][0]. Converting here keeps it out of
    // the measured time.
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 4; ++column) m[column][row] = e[row * 4 + column];
    matrices.push_back(m);
  }
  for (auto _ : state) {
    size_t at = 0;
    for (size_t i = 0; i < g_hud->entries.size(); ++i) {
      const RenderDatas& source = *g_hud->quads[i];
      const glm::mat4& m = matrices[i];
      for (const Vector3f& p : source._positions) {
        const glm::vec4 out = m * glm::vec4(p.x, p.y, p.z, 1.0f);
        positions[at++] = glm::vec3(out) / out.w;
      }
      // The inner loop has already moved at past this quad. For the second quad at is 12, so its
      // colours and coordinates start at 6.
      const size_t first = at - source._positions.size();
      std::copy(source._colors.begin(), source._colors.end(), colours.begin() + first);
      // Reading the source as glm::vec2 relies on Vector2f being two packed floats.
      std::copy(reinterpret_cast<const glm::vec2*>(source._texCoords2[0].data()),
                reinterpret_cast<const glm::vec2*>(source._texCoords2[0].data()) +
                    source._texCoords2[0].size(),
                coordinates.begin() + first);
    }
    benchmark::DoNotOptimize(positions.data());
    benchmark::DoNotOptimize(colours.data());
    benchmark::DoNotOptimize(coordinates.data());
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_GlmTransforms)->Unit(benchmark::kMicrosecond);

// Median milliseconds of frames drawing the HUD through the queue, and the
// draw calls of the last one.
void drawHudFrames(orvix::glrender::IGLDevice& device, const Hud& hud, bool merge, double& ms,
                   int& draws) {
  // A global switch that stays set after the return, so each call sets it anew.
  orvix::engine::g_bMergeHUD = merge;
  orvix::engine::PassCamera camera;
  camera.setViewport(0, 0, 256, 256);
  RenderCollector collector;
  collector._mainCamera = &camera;
  orvix::engine::Skin2::Ref material = orvix::test::VertexColourSkin2(40, false);
  const Matrix44f identity;
  std::vector<double> times;
  // Every frame queues the whole HUD again, so the measured time covers queueing, sorting,
  // uploading and drawing.
  for (int frame = 0; frame < 30; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < hud.entries.size(); ++i) {
      const float* at = hud.entries[i]->projection.data();
      // Maps -1 to 1 onto the 256 pixels of the viewport: -0.95 gives 6.4, cut to 6. A side of
      // 0.02 is 2.56 pixels, hence the 3 below.
      collector._hudRect[0] = int32_t((at[3] + 1.0f) * 128.0f);
      collector._hudRect[1] = int32_t((at[7] + 1.0f) * 128.0f);
      collector._hudRect[2] = collector._hudRect[3] = 3;
      collector.queueSkin2Batch(hud.quads[i].get(), identity, hud.entries[i]->projection,
                                material.get(), nullptr, 3, 0, 0.0f, 40, 0,
                                orvix::engine::TextureRef());
    }
    device.BeginFrame();
    device.Clear(true, true, false);
    collector.sortQueue();
    // Comes after sorting and before drawing, so that vertex data still waiting for upload is on
    // the device when the draw calls use it.
    RenderQueue::updatePendingRenderDatas(&device);
    collector.draw(&device);
    device.EndFrame();
    uint8_t pixel[4];
    device.ReadColorBuffer(0, 0, 1, 1, static_cast<orvix::glrender::PixelFormat>(0),
                           static_cast<orvix::glrender::PixelType>(5), pixel);  // waits for GL
    // The sample is taken after the pixel has been read back. Without that read the clock could
    // stop when the commands were merely handed over.
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    // Without this the next frame would add its 2000 entries to those of the last one.
    collector.clear();
  }
  std::sort(times.begin(), times.end());
  // With 30 samples this is element 15, the upper of the two middle values.
  ms = times[times.size() / 2];
  // Merged and single quads may be drawn with or without indices, so both counters are added.
  draws = device.GetLastDrawCallCount() + device.GetLastIndexedDrawCallCount();
  RenderQueue::pendingUpdates().clear();
}

}  // namespace

int main(int argc, char** argv) {
  // The kernel and the classes have to be ready before the Hud and the device are made.
  q5Kernel_GetKernelServer()->Initialize();
  orvix::glrender::RegisterRenderClasses();
  orvix::engine::Skin2::registerClass();
  auto hud = std::make_unique<Hud>();
  g_hud = hud.get();
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%d one-quad HUD items merged, merge / glm (target at most 1.5):\n", kItems);
  reporter.printRatio("merge", "BM_MergeHud", "BM_GlmTransforms");
  benchmark::Shutdown();

  orvix::test::XDisplayServer server;
  // The merge ratio is already printed by now, so a machine without a display still ends with
  // success.
  if (!orvix::bench::StartDisplay(server)) return 0;
  {
    // Declared before the device, so on an early return the device is destroyed first. The display
    // server outside the block outlives both.
    orvix::glrender::IGLWindow window;
    std::unique_ptr<orvix::glrender::IGLDevice> device = orvix::bench::OpenBenchDevice(window, 256);
    if (device == nullptr) return 0;
    device->SetObjectName("$RenderDevice");
    device->SetViewport(0, 0, 256, 256);
    // With culling off, the quads are drawn whichever way their corners run.
    device->SetCullMode(orvix::glrender::CULLMODE_NONE, false);
    for (const bool merge : {false, true}) {
      double ms = 0;
      int draws = 0;
      drawHudFrames(*device, *hud, merge, ms, draws);
      std::printf("llvmpipe, merging %-3s: %7.2f ms a frame (median of 30), %d draw calls\n",
                  merge ? "on" : "off", ms, draws);
    }
    // Shared data and the HUD's quads are freed while the device still exists, then the device
    // goes, and the window closes last.
    orvix::engine::releaseSharedRenderDatas();
    device->SetObjectName(nullptr);
    hud.reset();
    device.reset();
    window.Close();
  }
  return 0;
}
