// A 120-slot item bank, two ways. Refilling it 100 times with setItem and
// removeItem, which reuse the item widgets the grid recycles, against the
// same refill creating and destroying an item widget per slot through
// createWidget and destroyWidget (target: recycling at least 5 times
// faster, a ratio of at most 0.2). And one frame of the full bank (cell
// bodies, icons and count labels) on the OpenGL device through the nodes,
// the collector and the queue, against the same quads and glyph quads
// drawn directly through the device (target at most 2). Runs on its own
// Xvfb when DISPLAY is unset.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_display.h"
#include "bench_gl_window.h"
#include "gui_plain_frame.h"
#include "interleaved_frames.h"
#include "orvix/basic/q5_image.h"
#include "orvix/engine/font/text_map.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/interface_shader_text.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "support/cell_style_fixture.h"
#include "support/temp_dir.h"
#include "support/x_display_leaks.h"
#include "timing_reporter.h"

// Last: the image libraries' headers define FAR and NEAR.
#include "orvix/basic/library_fixtures.h"

namespace {

using namespace orvix::engine;
namespace gl = orvix::glrender;

constexpr int32_t kSlots = 120;
constexpr int kRefills = 100;
constexpr int kSide = 512;
constexpr const char* kIcons = "/bench/icons.png";

const int32_t kIcon[4] = {2, 2, 12, 12};

// The icons: 16 x 16 blocks of solid colours, 4 x 4 of them.
std::vector<uint8_t> IconsImage() {
  std::vector<uint8_t> rows(64 * 64 * 4, 255);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* texel = &rows[static_cast<size_t>((y * 64 + x) * 4)];
      texel[0] = static_cast<uint8_t>(60 * (x / 16));
      texel[1] = static_cast<uint8_t>(60 * (y / 16));
      texel[2] = 128;
    }
  return orvix::test::WritePng(64, 64, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows);
}

struct Bank {
  Bank() {
    const int32_t rect[4] = {10, 10, 12 * 36, 10 * 36};
    grid = orvix::utils::AutoRef<GUI_cell>(
        GUIManager::instance().createWidget("cell", "", "", nullptr, rect, 3));
    grid->setStyle("items");
    grid->setItemSize(36, 36);
    grid->setItemCount(kSlots);
  }
  ~Bank() {
    GUIManager::instance().destroyWidget(grid.get());
    grid.reset();
  }
  void fill() {
    for (int32_t slot = 0; slot < kSlots; ++slot) {
      const int32_t icon[4] = {16 * (slot % 4) + 2, 16 * (slot / 4 % 4) + 2, 12, 12};
      grid->setItem(kIcons, icon, slot + 1, true, slot, icon, 0);
    }
  }
  orvix::utils::AutoRef<GUI_cell> grid;
};

// ---- refills ----

void BM_RefillRecycled(benchmark::State& state) {
  Bank bank;
  for (auto _ : state) {
    for (int refill = 0; refill < kRefills; ++refill) {
      for (int32_t slot = 0; slot < kSlots; ++slot)
        bank.grid->setItem(kIcons, kIcon, slot, true, slot, kIcon, 0);
      for (int32_t slot = 0; slot < kSlots; ++slot) bank.grid->removeItem(slot);
    }
  }
  state.SetItemsProcessed(state.iterations() * kRefills * kSlots);
}

// The same work without the recycling: a new item widget per slot, set up
// as setItem does, and destroyed when the slot empties.
void BM_RefillCreateDestroyFloor(benchmark::State& state) {
  Bank bank;
  GUIManager& manager = GUIManager::instance();
  std::vector<orvix::utils::AutoRef<GUI_cell_data>> items(kSlots);
  const int32_t cell = bank.grid->getCellWidth();
  for (auto _ : state) {
    for (int refill = 0; refill < kRefills; ++refill) {
      const auto& cells = bank.grid->getCellPositions();
      for (int32_t slot = 0; slot < kSlots; ++slot) {
        const int32_t rect[4] = {cells[slot].first, cells[slot].second, cell, cell};
        items[slot] = orvix::utils::AutoRef<GUI_cell_data>(
            manager.createWidget("cell_data", "", "", bank.grid.get(), rect, 3));
        items[slot]->setup(kIcons, kIcon, slot, slot, cell, cell);
      }
      for (auto& item : items) {
        manager.destroyWidget(item.get());
        item.reset();
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kRefills * kSlots);
}

BENCHMARK(BM_RefillRecycled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefillCreateDestroyFloor)->Unit(benchmark::kMillisecond);

// ---- one frame of the full bank ----

struct FrameWorld {
  orvix::test::TempDir folder;
  orvix::utils::AutoRef<GUIVNode_desktop> desktop;
  PassCamera camera;
  std::unique_ptr<RenderCollector> collector;
  std::unique_ptr<Bank> bank;
  std::vector<orvix::bench::PlainBatch> batches;
};

gl::IGLDevice* g_device = nullptr;
FrameWorld* g_world = nullptr;
orvix::font::FontHandle g_font = nullptr;

void DrawEngineFrame() {
  orvix::bench::DrawNodeFrame(g_device, *g_world->collector, g_world->desktop.get(), kSide);
}

void DrawPlainFrame() {
  orvix::bench::DrawPlainBatches(g_device, g_world->collector->_view, g_world->batches);
}

void EngineFrame() { orvix::bench::PresentFrame(g_device, &DrawEngineFrame); }

void PlainFrame() { orvix::bench::PresentFrame(g_device, &DrawPlainFrame); }

void BM_BankNodeFrame(benchmark::State& state) {
  for (auto _ : state) EngineFrame();
  state.SetItemsProcessed(state.iterations() * kSlots);
}
BENCHMARK(BM_BankNodeFrame)->Unit(benchmark::kMillisecond);

void BM_BankPlainDeviceFrame(benchmark::State& state) {
  for (auto _ : state) PlainFrame();
  state.SetItemsProcessed(state.iterations() * kSlots);
}
BENCHMARK(BM_BankPlainDeviceFrame)->Unit(benchmark::kMillisecond);

bool SetUpFrameWorld() {
  orvix::bench::RegisterGuiFrameClasses();
  g_font = orvix::bench::StartCaptionFont();
  if (g_font == nullptr) return false;
  SetGUIFontLookup([](const char*) { return g_font; });

  FrameWorld& world = *g_world;
  world.folder.write("cells.png", IconsImage());
  world.folder.write("icons.png", IconsImage());
  q5Kernel_CreateDirectory("/bench");
  if (!q5Kernel_MountVFS("/bench", 2, world.folder.root().c_str())) return false;
  int errorLine = 0;
  if (g_device->LoadShader(gl::InterfaceShaderText(0).c_str(), &errorLine) == nullptr) return false;
  GUIStyleMgr::instance().loadGUIStyleText(orvix::test::CellStyleXml("items", "/bench/cells.png"));
  const int32_t screen[4] = {0, 0, kSide, kSide};
  GUIManager::instance().setRect(screen);
  world.desktop =
      orvix::utils::AutoRef<GUIVNode_desktop>(q5Kernel_CreateObject("GUIVNode_desktop"));
  world.desktop->setWidget(&GUIManager::instance());
  world.camera.setViewport(0, 0, kSide, kSide);
  world.collector = std::make_unique<RenderCollector>();
  world.collector->_mainCamera = &world.camera;
  world.bank = std::make_unique<Bank>();
  world.bank->fill();
  return true;
}

void TearDownFrameWorld() {
  FrameWorld& world = *g_world;
  world.collector.reset();
  world.batches.clear();
  RenderQueue::pendingUpdates().clear();
  world.bank.reset();
  world.desktop.reset();
  GUIManager::destroyInstance();
  SetGUIFontLookup(nullptr);
  orvix::font::TextMapRegistry::instance().clearPages();
}

}  // namespace

int main(int argc, char** argv) {
  orvix::test::XDisplayServer server;
  if (!orvix::bench::StartDisplay(server)) return 1;
  q5Kernel_GetKernelServer()->Initialize();
  gl::IGLWindow window;
  std::unique_ptr<gl::IGLDevice> device = orvix::bench::OpenBenchDevice(window, kSide);
  if (!device) return 1;
  g_device = device.get();
  orvix::bench::PrepareGuiFrameDevice(device.get(), kSide);
  auto world = std::make_unique<FrameWorld>();
  g_world = world.get();
  if (!SetUpFrameWorld()) {
    std::fprintf(stderr, "the bank could not be set up\n");
    return 1;
  }
  // Until the pictures and the glyph pages are on the device, then both
  // sides a few times before timing; the plain side draws the batches of
  // the engine frame just before.
  for (int warm = 0; warm < 5; ++warm) EngineFrame();
  const size_t batches = orvix::bench::CaptureBatches(*world->collector, world->batches);
  std::printf("%d slots: %zu batches a frame\n", kSlots, batches);
  for (int warm = 0; warm < 3; ++warm) {
    EngineFrame();
    PlainFrame();
  }
  EngineFrame();
  orvix::bench::CaptureBatches(*world->collector, world->batches);
  orvix::bench::CompareFrames(kSide, &DrawEngineFrame, &DrawPlainFrame);
  EngineFrame();
  orvix::bench::CaptureBatches(*world->collector, world->batches);

  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\n100 refills of a 120-slot bank: setItem and removeItem / createWidget and "
      "destroyWidget per slot (target at most 0.2)\n");
  reporter.printRatio("recycled refill", "BM_RefillRecycled", "BM_RefillCreateDestroyFloor");
  std::printf(
      "\none frame of the full bank through the nodes / directly through the device (target at "
      "most 2)\n");
  reporter.printRatio("bank frame", "BM_BankNodeFrame", "BM_BankPlainDeviceFrame");
  orvix::bench::PrintInterleavedBest(20, &EngineFrame, &PlainFrame);
  std::fflush(stdout);
  benchmark::Shutdown();
  TearDownFrameWorld();
  world.reset();
  device->SetObjectName(nullptr);
  device.reset();
  window.Close();
  return 0;
}
