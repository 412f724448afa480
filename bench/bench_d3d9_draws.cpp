// A frame of 2,000 small textured draws with mostly redundant state, drawn
// through the Direct3D 9 render device on the layer over OpenGL and, in
// the same run, through the OpenGL device, both opened by the display as
// the client opens them (useDirect3D9 chooses the pair). Every draw sets
// its shader, its cull mode and its stream again; the shader changes every
// 100 draws between two that differ only in their texture. Runs on its own
// Xvfb when DISPLAY is unset. Prints the time ratio (Direct3D 9 layer /
// OpenGL device) and the layer's fixed-function program cache counts.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_display.h"
#include "d3d9_device/d3d9_device.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/glrender/tex_map_group.h"
#include "orvix/glrender/vertex_array.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "platform/d3d9/gl/d3d9_gl.h"
#include "quiet_log.h"
#include "support/textured_shader.h"
#include "timing_reporter.h"

namespace {

using namespace orvix::glrender;

constexpr int kSize = 64;
constexpr int kDraws = 2000;
constexpr int kQuads = 16;       // different small quads the draws cycle through
constexpr int kShaderRun = 100;  // draws between shader changes
constexpr uint32_t kUV0 = StreamTexCoordBits(0, 2);

// The scene on one device: two textured shaders (one 2 x 2 texture each)
// and the quads' arrays.
class Scene {
 public:
  explicit Scene(IRenderDevice& device) : device_(device) {
    for (int s = 0; s < 2; ++s) {
      int line = -1;
      std::string text = orvix::test::kTexturedShader;
      text.replace(text.find("\"textured\""), 10, s == 0 ? "\"texturedA\"" : "\"texturedB\"");
      shaders_[s] = device.LoadShader(text.c_str(), &line);
      if (shaders_[s] == nullptr) {
        std::fprintf(stderr, "the shader failed at line %d\n", line);
        return;
      }
      const uint8_t texels[16] = {uint8_t(200 * s),
                                  40,
                                  90,
                                  255,
                                  30,
                                  uint8_t(250 - 100 * s),
                                  60,
                                  255,
                                  10,
                                  20,
                                  230,
                                  255,
                                  220,
                                  220,
                                  uint8_t(40 + 150 * s),
                                  255};
      textures_[s] =
          device.CreateTexture(s == 0 ? "benchA" : "benchB", texels, 2, 2, 0, 0, TEXTURE_2D);
      maps_[s] = AutoRef<INormalTexMap>(dynamic_cast<INormalTexMap*>(
          device.AllocTexMap(TEXMAP_NORMAL, s == 0 ? "benchMapA" : "benchMapB").get()));
      if (!textures_[s] || !maps_[s]) return;
      maps_[s]->SetTexture(textures_[s]);
      maps_[s]->minFilter = maps_[s]->magFilter = FILTER_NEAREST;
      maps_[s]->mipmap = false;
      maps_[s]->anisotropic = false;
      groups_[s].SetlayerCount(1);
      groups_[s].SetlayerTexMap(0, maps_[s].get());
      shaders_[s]->SetTexMapGroup(0, &groups_[s]);
    }
    for (int i = 0; i < kQuads; ++i) {
      // Quad i: a 4 x 4-pixel square of the 64 x 64 viewport, a quarter
      // pixel off the pixel grid, so that no edge runs through a pixel
      // centre of either device.
      const float quarter = 0.5f / kSize;
      const float x0 = -1.0f + quarter + static_cast<float>(i % 8) * 0.25f;
      const float y0 = -1.0f + quarter + static_cast<float>(i / 8) * 0.25f;
      const float side = 0.125f;
      const float corners[4][3] = {{x0, y0, 0.5f},
                                   {x0 + side, y0, 0.5f},
                                   {x0 + side, y0 + side, 0.5f},
                                   {x0, y0 + side, 0.5f}};
      const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      positions_[i] = device.AllocVertexArray(STREAM_POSITION, BUFFER_STATIC, 4);
      coordinates_[i] = device.AllocVertexArray(kUV0, BUFFER_STATIC, 4);
      positions_[i]->UpdateData(corners, sizeof corners);
      coordinates_[i]->UpdateData(uvs, sizeof uvs);
    }
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (TransformType transform : {TRANSFORM_CAMERA, TRANSFORM_WORLD, TRANSFORM_PROJECTION})
      device.SetTransform(transform, identity);
    device.SetViewport(0, 0, kSize, kSize);
    ready_ = true;
  }
  ~Scene() {
    device_.SetShader(nullptr);
    device_.ResetStreamSources();
    for (int i = 0; i < kQuads; ++i) {
      if (positions_[i] != nullptr) device_.FreeVertexArray(positions_[i]);
      if (coordinates_[i] != nullptr) device_.FreeVertexArray(coordinates_[i]);
    }
    for (int s = 0; s < 2; ++s) {
      if (shaders_[s] == nullptr) continue;
      shaders_[s]->SetTexMapGroup(0, nullptr);
      groups_[s].SetlayerTexMap(0, nullptr);
      device_.FreeShader(shaders_[s]);
      if (maps_[s]) device_.FreeTexMap(maps_[s].get());
    }
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  bool ready() const { return ready_; }

  // Pixels of the last frame that are not the clear colour.
  int drawnPixels() {
    std::vector<uint8_t> bgra(static_cast<size_t>(kSize) * kSize * 4, 0);
    if (!device_.ReadColorBuffer(0, 0, kSize, kSize,
                                 static_cast<PixelFormat>(orvix::basic::PF_BGRA8),
                                 static_cast<PixelType>(5), bgra.data()))
      return 0;
    int drawn = 0;
    for (size_t i = 0; i < bgra.size(); i += 4)
      if (bgra[i] != 0 || bgra[i + 1] != 0 || bgra[i + 2] != 0) ++drawn;
    return drawn;
  }

  void frame() {
    device_.BeginFrame();
    device_.SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    device_.Clear(true, true, false);
    for (int i = 0; i < kDraws; ++i) {
      device_.SetShader(shaders_[(i / kShaderRun) % 2]);
      device_.SetCullMode(CULLMODE_NONE, false);
      device_.ResetStreamSources();
      device_.SetStreamSource(positions_[i % kQuads], STREAM_POSITION);
      device_.SetStreamSource(coordinates_[i % kQuads], kUV0);
      device_.RenderStreams(PRIMITIVE_QUADS, 1, 0);
    }
    device_.EndFrame();
    // Both devices leave their context current: wait for what was drawn.
    glFinish();
  }

 private:
  IRenderDevice& device_;
  bool ready_ = false;
  IShader* shaders_[2] = {};
  AutoRef<ITexture> textures_[2];
  AutoRef<INormalTexMap> maps_[2];
  TexMapGroup groups_[2];
  IVertexArray* positions_[kQuads] = {};
  IVertexArray* coordinates_[kQuads] = {};
};

platform::d3d9::gl::ProgramCacheCounts lastCounts;

void RunFrames(benchmark::State& state, bool direct3D9) {
  useDirect3D9 = direct3D9 ? 1 : 0;
  q5RenderGL display;
  if (!display.OpenDisplay(kSize, kSize, 32, 24, 8, 0, "bench", true, 0)) {
    state.SkipWithError("the display did not open");
    return;
  }
  {
    AutoRef<IRenderDevice> device = display.GetRenderDevice();
    Scene scene(*device);
    if (!scene.ready()) {
      state.SkipWithError("the scene was not made");
    } else {
      scene.frame();  // programs and uploads made before the timing
      // Every quad shows: 16 squares of 4 x 4 pixels.
      if (const int drawn = scene.drawnPixels(); drawn != kQuads * 16) {
        std::fprintf(stderr, "%d pixels drawn, not %d\n", drawn, kQuads * 16);
        state.SkipWithError("the frame did not draw its quads");
      }
      for (auto _ : state) scene.frame();
      state.SetItemsProcessed(state.iterations() * kDraws);
      if (auto* d3d9 = dynamic_cast<ID3D9Device*>(device.get()))
        lastCounts = platform::d3d9::gl::FixedFunctionCacheCounts(d3d9->D3DDevice());
    }
  }
  display.CloseDisplay();
  useDirect3D9 = 0;
}

void BM_LayerDraws(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_LayerDraws)->Unit(benchmark::kMillisecond);

void BM_GLDeviceDraws(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_GLDeviceDraws)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orvix::test::XDisplayServer server;
  if (!orvix::bench::StartDisplay(server)) return 1;
  orvix::bench::KeepKernelLogPrivate();
  q5Kernel_GetKernelServer()->Initialize();
  RegisterRenderClasses();
  orvix::kernel::ResLoader::instance().setAsyncLoad(false);

  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\n%d textured draws a frame, Direct3D 9 layer / OpenGL device (target at most 1.5):\n",
      kDraws);
  reporter.printRatio("frame", "BM_LayerDraws", "BM_GLDeviceDraws");
  std::printf("fixed-function programs of the layer's last device: %u made, %u cache hits\n",
              lastCounts.made, lastCounts.hits);
  benchmark::Shutdown();
  return 0;
}
