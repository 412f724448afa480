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
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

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
  RenderCollector& collector = *g_world->collector;
  collector.reset();
  collector._clipRect[0] = 0;
  collector._clipRect[1] = 0;
  collector._clipRect[2] = kSide;
  collector._clipRect[3] = kSide;
  g_world->desktop->collectRenderDatas(g_device, &collector);
  g_device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  g_device->Clear(true, true, false);
  collector.sortQueue();
  RenderQueue::updatePendingRenderDatas(g_device);
  collector.draw(g_device);
}

void EngineFrame() {
  DrawEngineFrame();
  g_device->Present();
  glFinish();
}

// What the collector was handed for one batch, kept for the plain frame.
struct PlainBatch {
  RenderDatas* renderDatas = nullptr;
  gl::IShader* shader = nullptr;
  orvix::utils::AutoRef<gl::TexMapGroup> textures;
  Skin2::Ref material;
  Matrix44f world;
  Matrix44f projection;
  bool screenSpace = false;
  std::array<int, 4> clip = {0, 0, 0, 0};
};
std::vector<PlainBatch> g_batches;

// The draw context of a plain batch: its matrices and render data.
class PlainContext : public DrawContext {
 public:
  explicit PlainContext(const PlainBatch& batch) : batch_(batch) {}
  const Matrix44f* worldMatrix() const override { return &batch_.world; }
  const Matrix44f* projectionMatrix() const override { return &batch_.projection; }
  const void* renderData() const override { return batch_.renderDatas; }

 private:
  const PlainBatch& batch_;
};

// The batches of the last engine frame, in the queue's drawing order of
// each list.
size_t CaptureBatches() {
  g_batches.clear();
  RenderCollector& collector = *g_world->collector;
  auto keep = [](RenderQueueEntry* entry) {
    if (entry == nullptr || entry->renderDatas == nullptr) return;
    PlainBatch batch;
    batch.renderDatas = entry->renderDatas;
    batch.shader = entry->shader;
    if (!entry->textures.empty()) batch.textures = entry->textures[0];
    batch.material = entry->skin2;
    batch.world = entry->world;
    batch.projection = entry->projection;
    batch.screenSpace = entry->renderDatas->_screenSpace;
    for (int i = 0; i < 4; ++i)
      batch.clip[static_cast<size_t>(i)] = static_cast<int>(entry->clipRect[i]);
    g_batches.push_back(std::move(batch));
  };
  for (int index = 0; index < RenderQueue::kBucketCount; ++index) {
    RenderBucket& bucket = collector.bucket(index);
    for (const auto& item : bucket._byPriority) keep(item.second);
    for (const auto& item : bucket._byState) keep(item.second);
    for (RenderQueueEntry* entry : bucket._unsorted) keep(entry);
    for (RenderQueueEntry* entry : bucket._hud.drawList()) keep(entry);
    for (RenderQueueEntry* entry : bucket._blended) keep(entry);
  }
  return g_batches.size();
}

// The device arrays of a render data bound stream by stream.
void BindArrays(const RenderDatas& data) {
  g_device->ResetStreamSources();
  if (data._positionArray != nullptr)
    g_device->SetStreamSource(data._positionArray, data._positionArray->GetFormat());
  if (data._colorArray != nullptr)
    g_device->SetStreamSource(data._colorArray, RenderDatas::kColorFlag);
  for (int stage = 0; stage < 2; ++stage)
    if (data._texCoordArray[stage] != nullptr)
      g_device->SetStreamSource(
          data._texCoordArray[stage],
          RenderDatas::stageBits(stage, static_cast<uint32_t>(data._texCoordSize[stage])));
}

void DrawPlainFrame() {
  g_device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  g_device->Clear(true, true, false);
  static const Matrix44f kIdentity;
  g_device->SetTransform(gl::TRANSFORM_WORLD, kIdentity.data());
  g_device->SetTransform(gl::TRANSFORM_CAMERA, g_world->collector->_view.data());
  const void* lastState = nullptr;
  const gl::TexMapGroup* lastTextures = nullptr;
  std::array<int, 4> lastClip = {-1, -1, -1, -1};
  for (const PlainBatch& batch : g_batches) {
    if (batch.clip != lastClip) {
      g_device->SetScissorRect(batch.clip.data());
      lastClip = batch.clip;
    }
    if (batch.material) {
      Technique2* technique = batch.material->getChosenTechnique();
      Pass2* pass = technique != nullptr ? technique->getPass(0) : nullptr;
      if (pass == nullptr) continue;
      if (lastState != pass) {
        const PlainContext context(batch);
        pass->apply(&context);
        g_device->SetStreamMask(pass->_nStreamMask);
        lastState = pass;
      }
    } else if (batch.shader != nullptr) {
      if (lastState != batch.shader || lastTextures != batch.textures.get()) {
        for (int index = 0; index < batch.shader->GetNumPasses(); ++index)
          if (gl::IShaderPass* pass = batch.shader->GetPass(index))
            pass->SetTexMapGroup(batch.textures.get());
        g_device->SetShader(batch.shader);
        lastState = batch.shader;
        lastTextures = batch.textures.get();
      }
    }
    if (!batch.screenSpace) g_device->SetTransform(gl::TRANSFORM_WORLD, batch.world.data());
    g_device->SetTransform(gl::TRANSFORM_PROJECTION, batch.projection.data());
    const RenderDatas& data = *batch.renderDatas;
    BindArrays(data);
    const auto type = static_cast<gl::PrimitiveType>(data._drawPrimitiveType);
    const int count = static_cast<int>(data._drawPrimitiveCount);
    // A material's pass is on the device already: a raw draw. A shader
    // batch is drawn through the shader's passes.
    if (batch.material && data._indexed)
      g_device->RenderStreamsIndexed(data._indexArray, type, count,
                                     static_cast<int>(data._firstIndex), 0, 0);
    else if (batch.material)
      g_device->RenderStreams(type, count);
    else if (data._indexed)
      g_device->RenderStreamsIndexed(data._indexArray, type, count,
                                     static_cast<int>(data._firstIndex), data._createTick);
    else
      g_device->RenderStreams(type, count, data._createTick);
  }
  static const int kNoScissor[4] = {0, 0, 0, 0};
  g_device->SetScissorRect(kNoScissor);
}

void PlainFrame() {
  DrawPlainFrame();
  g_device->Present();
  glFinish();
}

// The back buffer's pixels after a draw.
std::vector<uint8_t> ReadBack(void (*draw)()) {
  draw();
  glFinish();
  std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 4);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// How many pixels of the two frames differ, and how many are not black.
void CompareFrames() {
  const std::vector<uint8_t> engine = ReadBack(&DrawEngineFrame);
  const std::vector<uint8_t> plain = ReadBack(&DrawPlainFrame);
  size_t differ = 0, drawn = 0;
  for (size_t i = 0; i < engine.size(); i += 4) {
    if (engine[i] != plain[i] || engine[i + 1] != plain[i + 1] || engine[i + 2] != plain[i + 2])
      ++differ;
    if (engine[i] != 0 || engine[i + 1] != 0 || engine[i + 2] != 0) ++drawn;
  }
  std::printf("frames compared: %zu of %d pixels drawn, %zu differ\n", drawn, kSide * kSide,
              differ);
}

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
  gl::RegisterRenderClasses();
  orvix::basic::RegisterImageClasses();
  Skin2::registerClass();
  RegisterGUIClasses();
  RegisterGUINodeClasses();
  orvix::kernel::ResLoader::instance().setAsyncLoad(false);
  gl::g_FrameTick = 1;

  // The captions' font and the glyph pages' text materials.
  if (!q5Font_Init()) return false;
  std::ifstream in(kFontPath, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  if (bytes.empty() ||
      !ovFont_LoadFont(bytes.data(), static_cast<uint32_t>(bytes.size()), "DejaVuSans.ttf")) {
    std::fprintf(stderr, "no font %s (scripts/install-deps installs fonts-dejavu-core)\n",
                 kFontPath);
    return false;
  }
  g_font = ovFont_CreateFont("DejaVuSans.ttf", "", 12, 936, nullptr, "", 0, nullptr);
  if (g_font == nullptr) return false;
  SetGUIFontLookup([](const char*) { return g_font; });
  lua_State* L = LuaManager::getInstance()->getMainState();
  orvix::script::regMathTypes(L);
  registerSkin2Interface(L);
  if (!LuaManager::getInstance()->DoString(orvix::test::kTextSkinScripts)) return false;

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
  device->addRef();
  device->SetObjectName("$RenderDevice");
  device->SetViewport(0, 0, kSide, kSide);
  device->EnableZTest(false, false);
  device->SetCullMode(gl::CULLMODE_NONE, false);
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
  for (const PlainBatch& batch : g_batches) glyphBatches += batch.material ? 1 : 0;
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
