// One frame of 200 visible, unchanged widgets on the OpenGL device: four
// windows with a nine-part style, each holding 49 buttons with a
// three-part style and a caption, through the nodes' frame step, the render
// collector and the queue's draw; against the same quads and glyph quads
// drawn directly through the device (the render data the collector was
// handed, their device arrays bound with SetStreamSource and drawn with
// RenderStreams, the same shaders, materials and textures, the state set
// once per run of equal materials). Runs on its own Xvfb when DISPLAY is
// unset. Prints the time ratio (target at most 2) and the interleaved best.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench_display.h"
#include "bench_gl_window.h"
#include "gui_plain_frame.h"
#include "interleaved_frames.h"
#include "orvix/basic/q5_image.h"
#include "orvix/engine/font/ov_font.h"
#include "orvix/engine/font/text_map.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/material/material_script.h"
#include "orvix/engine/material/pass2.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/material/technique2.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_datas.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/interface_shader_text.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/tex_map_group.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "support/gui_style_writer.h"
#include "support/gui_test_manager.h"
#include "support/temp_dir.h"
#include "support/text_skin_scripts.h"
#include "support/x_display_leaks.h"
#include "timing_reporter.h"

// Last: the image libraries' headers define FAR and NEAR.
#include "orvix/basic/library_fixtures.h"

namespace {

using namespace orvix::engine;
namespace gl = orvix::glrender;
using orvix::math::Matrix44f;

constexpr int kSide = 512;
constexpr int kWindows = 4;
constexpr int kButtonsPerRow = 7;
constexpr int kButtons = kButtonsPerRow * kButtonsPerRow;  // per window
constexpr int kWidgets = kWindows * (1 + kButtons);
static_assert(kWidgets == 200, "a window and its buttons, four times");

// The style image: nine window parts in the top-left 12 x 12 texels, the
// button's three parts below them, each part a solid colour.
std::vector<uint8_t> PartsImage() {
  std::vector<uint8_t> rows(64 * 64 * 4, 0);
  auto block = [&](int x0, int y0, uint8_t r, uint8_t g, uint8_t b) {
    for (int y = y0; y < y0 + 4; ++y)
      for (int x = x0; x < x0 + 4; ++x) {
        uint8_t* texel = &rows[static_cast<size_t>((y * 64 + x) * 4)];
        texel[0] = r;
        texel[1] = g;
        texel[2] = b;
        texel[3] = 255;
      }
  };
  for (int k = 0; k < 9; ++k)
    block(4 * (k % 3), 4 * (k / 3), static_cast<uint8_t>(40 + 20 * k), 60, 90);
  for (int k = 0; k < 3; ++k) block(4 * k, 16, 200, static_cast<uint8_t>(80 + 60 * k), 40);
  return orvix::test::WritePng(64, 64, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows);
}

std::vector<orvix::test::StyleGroupPlan> BenchStyles() {
  using orvix::test::StylePart;
  std::vector<orvix::test::StyleChildPlan> nine;
  const char* const names[9] = {"lefttop", "top",        "righttop", "left",       "body",
                                "right",   "leftbottom", "bottom",   "rightbottom"};
  for (int k = 0; k < 9; ++k)
    nine.push_back(StylePart(
        names[k], std::to_string(4 * (k % 3)) + "," + std::to_string(4 * (k / 3)) + ",4,4"));
  return {{"window", {{"default", "partition_nine", "/bench/parts.png", nine}}},
          {"button",
           {{"default",
             "partition_three",
             "/bench/parts.png",
             {StylePart("leftenable", "0,16,4,4"), StylePart("centerenable", "4,16,4,4"),
              StylePart("rightenable", "8,16,4,4")}}}}};
}

orvix::font::FontHandle g_font = nullptr;

struct World {
  orvix::test::TempDir folder;
  std::unique_ptr<orvix::test::GuiTestManager> manager;
  orvix::utils::AutoRef<GUIVNode_desktop> desktop;
  PassCamera camera;
  std::unique_ptr<RenderCollector> collector;
  std::vector<orvix::utils::AutoRef<Widget>> widgets;
};

gl::IGLWindow* g_window = nullptr;
gl::IGLDevice* g_device = nullptr;
World* g_world = nullptr;

orvix::utils::AutoRef<Widget> MakeWidget(const char* type, int32_t x, int32_t y, int32_t w,
                                         int32_t h, Widget* parent) {
  World& world = *g_world;
  orvix::utils::AutoRef<Widget> widget(q5Kernel_CreateObject((std::string("GUI_") + type).c_str()));
  orvix::utils::AutoRef<NodeContainerV> node(q5Kernel_CreateObject("NodeContainerV"));
  node->setWidget(widget.get());
  widget->setManager(world.manager.get());
  if (auto* container = dynamic_cast<Container*>(parent))
    container->addChild(widget.get());
  else
    world.manager->addChild(widget.get());
  const int32_t rect[4] = {x, y, w, h};
  widget->setRect(rect);
  widget->setStyle(nullptr);
  world.widgets.push_back(widget);
  return widget;
}

// Four 250 x 250 windows in a 2 x 2 grid, each with a 7 x 7 grid of
// 34 x 32 buttons captioned "B<n>".
void MakeWidgets() {
  int number = 0;
  for (int w = 0; w < kWindows; ++w) {
    auto window = MakeWidget("window", 4 + 256 * (w % 2), 4 + 256 * (w / 2), 250, 250, nullptr);
    for (int b = 0; b < kButtons; ++b) {
      auto button = MakeWidget("button", 2 + 35 * (b % kButtonsPerRow),
                               2 + 35 * (b / kButtonsPerRow), 34, 32, window.get());
      button->setFont("benchfont");
      button->setCaption(("B" + std::to_string(number++)).c_str());
    }
  }
}

// The engine's frame: the frame step of every node into the collector,
// the queue sorted, pending render data updated, then drawn.
void DrawEngineFrame() {
  orvix::bench::DrawNodeFrame(g_device, *g_world->collector, g_world->desktop.get(), kSide);
}

void EngineFrame() { orvix::bench::PresentFrame(g_device, &DrawEngineFrame); }

std::vector<orvix::bench::PlainBatch> g_batches;

size_t CaptureBatches() { return orvix::bench::CaptureBatches(*g_world->collector, g_batches); }

void DrawPlainFrame() {
  orvix::bench::DrawPlainBatches(g_device, g_world->collector->_view, g_batches);
}

void PlainFrame() { orvix::bench::PresentFrame(g_device, &DrawPlainFrame); }

void CompareFrames() { orvix::bench::CompareFrames(kSide, &DrawEngineFrame, &DrawPlainFrame); }

void BM_GuiNodeFrame(benchmark::State& state) {
  for (auto _ : state) EngineFrame();
  state.SetItemsProcessed(state.iterations() * kWidgets);
}
BENCHMARK(BM_GuiNodeFrame)->Unit(benchmark::kMillisecond);

void BM_PlainDeviceFrame(benchmark::State& state) {
  for (auto _ : state) PlainFrame();
  state.SetItemsProcessed(state.iterations() * kWidgets);
}
BENCHMARK(BM_PlainDeviceFrame)->Unit(benchmark::kMillisecond);

bool SetUpWorld() {
  orvix::bench::RegisterGuiFrameClasses();

  // The captions' font and the glyph pages' text materials.
  g_font = orvix::bench::StartCaptionFont();
  if (g_font == nullptr) return false;
  SetGUIFontLookup([](const char*) { return g_font; });

  World& world = *g_world;
  world.folder.write("parts.png", PartsImage());
  q5Kernel_CreateDirectory("/bench");
  if (!q5Kernel_MountVFS("/bench", 2, world.folder.root().c_str())) return false;
  int errorLine = 0;
  if (g_device->LoadShader(gl::InterfaceShaderText(0).c_str(), &errorLine) == nullptr) return false;
  GUIStyleMgr::instance().loadGUIStyleText(orvix::test::WriteGuiStyleXml(BenchStyles()));
  world.manager = std::make_unique<orvix::test::GuiTestManager>();
  const int32_t screen[4] = {0, 0, kSide, kSide};
  world.manager->setRect(screen);
  world.desktop =
      orvix::utils::AutoRef<GUIVNode_desktop>(q5Kernel_CreateObject("GUIVNode_desktop"));
  world.desktop->setWidget(world.manager.get());
  world.camera.setViewport(0, 0, kSide, kSide);
  world.collector = std::make_unique<RenderCollector>();
  world.collector->_mainCamera = &world.camera;
  MakeWidgets();
  return true;
}

void TearDownWorld() {
  World& world = *g_world;
  world.collector.reset();
  g_batches.clear();
  RenderQueue::pendingUpdates().clear();
  world.widgets.clear();
  world.manager.reset();
  world.desktop.reset();
  SetGUIFontLookup(nullptr);
  orvix::font::TextMapRegistry::instance().clearPages();
}

}  // namespace

int main(int argc, char** argv) {
  orvix::test::XDisplayServer server;
  if (!orvix::bench::StartDisplay(server)) return 1;
  // Before the device takes its published name.
  q5Kernel_GetKernelServer()->Initialize();
  gl::IGLWindow window;
  std::unique_ptr<gl::IGLDevice> device = orvix::bench::OpenBenchDevice(window, kSide);
  if (!device) return 1;
  g_window = &window;
  g_device = device.get();
  orvix::bench::PrepareGuiFrameDevice(device.get(), kSide);
  auto world = std::make_unique<World>();
  g_world = world.get();
  if (!SetUpWorld()) {
    std::fprintf(stderr, "the widgets could not be set up\n");
    return 1;
  }
  // Until the style image and the glyph pages are on the device; then both
  // sides once more, so that the software rasteriser has compiled its
  // code for every state combination before timing.
  for (int warm = 0; warm < 5; ++warm) EngineFrame();
  const size_t batches = CaptureBatches();
  size_t glyphBatches = 0;
  for (const orvix::bench::PlainBatch& batch : g_batches) glyphBatches += batch.material ? 1 : 0;
  std::printf("%d widgets: %zu batches a frame (%zu of them glyph pages)\n", kWidgets, batches,
              glyphBatches);
  for (int warm = 0; warm < 3; ++warm) {
    EngineFrame();
    PlainFrame();
  }
  // The plain frame's batches are those of the engine frame before it:
  // refresh them after the warm frames, then time.
  EngineFrame();
  CaptureBatches();
  CompareFrames();
  EngineFrame();
  CaptureBatches();

  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\n%d unchanged widgets a frame through the nodes, the collector and the queue / "
      "directly through the device (target at most 2):\n",
      kWidgets);
  reporter.printRatio("frame", "BM_GuiNodeFrame", "BM_PlainDeviceFrame");
  orvix::bench::PrintInterleavedBest(20, &EngineFrame, &PlainFrame);
  std::fflush(stdout);
  benchmark::Shutdown();
  TearDownWorld();
  world.reset();
  device->SetObjectName(nullptr);
  device.reset();
  window.Close();
  return 0;
}
