// The interface toolkit's two hot paths against their plain floors, in the
// same run: pointer moves over 2,000 widgets in seven layers through
// Manager::processMouse against a brute-force hit test over a flat vector of
// the same screen rectangles (target at most 3), and loadGUIStyle of a
// 200-style file against a bare TinyXML parse of the same bytes (target at
// most 1.5).
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <array>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "support/gui_style_writer.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

using namespace orvix::engine;

// Measures pointer routing and style loading, each beside a minimal version working on the same
// input. scene() fills a widget manager and a flat rectangle list from the same random draws, and
// both pointer benchmarks replay its moves. styleText() supplies one XML text, which the loader
// reads from a mounted file and the baseline parses from memory. The kernel and the interface
// classes must be set up before scene() is first called, which main ensures.
constexpr int kWidgetCount = 2000;
constexpr int kMoveCount = 256;
constexpr int kScreenWidth = 1600, kScreenHeight = 1200;

class BenchManager : public Manager {
 public:
  void captureMouse() override {}
  void releaseMouse() override {}
};

struct Scene {
  // Held by pointer so that the manager's address stays the same when the finished scene is moved,
  // and so that main can destroy it early.
  std::unique_ptr<BenchManager> manager = std::make_unique<BenchManager>();
  // Screen rectangles in routing order: layer 6 first, each layer from its
  // last entry.
  std::vector<std::array<int32_t, 4>> flat;
  std::vector<uint32_t> moves;
};

Scene& scene() {
  static Scene made = [] {
    Scene built;
    const int32_t screen[4] = {0, 0, kScreenWidth, kScreenHeight};
    built.manager->setRect(screen);
    // The fixed seed gives the same widget layout on every run, which keeps results comparable.
    std::mt19937 random(42);
    std::vector<std::vector<std::array<int32_t, 4>>> layers(kLayerCount);
    for (int i = 0; i < kWidgetCount; ++i) {
      // The ranges keep each widget on the screen: x is at most 1519 and width at most 79, so the
      // right edge reaches 1598 of 1600; y is at most 1159 and height at most 39, so the bottom
      // reaches 1198 of 1200.
      const int32_t rect[4] = {static_cast<int32_t>(random() % (kScreenWidth - 80)),
                               static_cast<int32_t>(random() % (kScreenHeight - 40)),
                               static_cast<int32_t>(20 + random() % 60),
                               static_cast<int32_t>(10 + random() % 30)};
      const int32_t z = static_cast<int32_t>(random() % kLayerCount);
      built.manager->createWidget("button", "", "", nullptr, rect, z);
      layers[z].push_back({rect[0], rect[1], rect[2], rect[3]});
    }
    // Later widgets of a layer come first: if A and then B were created on layer 6, the list
    // starts with B, A. The first match in the list is therefore the topmost widget.
    for (int z = kLayerCount - 1; z >= 0; --z)
      for (auto it = layers[z].rbegin(); it != layers[z].rend(); ++it) built.flat.push_back(*it);
    for (int i = 0; i < kMoveCount; ++i)
      built.moves.push_back(PackPosition(static_cast<int32_t>(random() % kScreenWidth),
                                         static_cast<int32_t>(random() % kScreenHeight)));
    return built;
  }();
  return made;
}

void BM_ManagerMoves(benchmark::State& state) {
  Scene& s = scene();
  GUIEvent event;
  for (auto _ : state) {
    for (uint32_t position : s.moves)
      s.manager->processMouse(MouseInput{kActionMove, 0, position, nullptr}, s.manager.get());
    // Empties the event queue after each batch of moves, so that events do not pile up from one
    // pass to the next. The draining is part of the measured time.
    while (s.manager->takeEvent(&event)) {
    }
  }
}

void BM_FlatHitTestFloor(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    size_t hits = 0;
    for (uint32_t position : s.moves) {
      const int32_t x = PositionX(position), y = PositionY(position);
      // Stops at the first match, while a position over no widget costs a scan of all 2,000
      // rectangles. Both edges count as inside: x 100 with width 20 covers 100 to 120.
      for (const auto& rect : s.flat)
        if (x >= rect[0] && x <= rect[0] + rect[2] && y >= rect[1] && y <= rect[1] + rect[3]) {
          ++hits;
          break;
        }
    }
    benchmark::DoNotOptimize(hits);
  }
}

std::string& styleText() {
  static std::string text = [] {
    std::vector<orvix::test::StyleGroupPlan> groups;
    const char* const kTypes[] = {"button",      "window",  "checkbox", "scrollbar", "listbox",
                                  "progressbar", "pagebar", "label",    "cell",      "edit"};
    // Ten types with 20 styles each make the 200 styles. The bound must match the length of
    // kTypes.
    for (int type = 0; type < 10; ++type) {
      orvix::test::StyleGroupPlan group{kTypes[type], {}};
      // Style names repeat from group to group, so a name is unique only within its type. Odd
      // styles are partition_nine, even ones normal.
      for (int i = 0; i < 20; ++i)
        group.styles.push_back({"style" + std::to_string(i),
                                i % 2 ? "partition_nine" : "normal",
                                "gui/image" + std::to_string(i) + ".tga",
                                {orvix::test::StylePart("enable", "0,0,32,16"),
                                 orvix::test::StylePart("lefttop", "0, 0, 8, 8"),
                                 orvix::test::StylePart("body", "8,8,16,16"),
                                 orvix::test::StylePart("horallow", "0,0,20,12"),
                                 {"closebutton", {{"rect", "-20,4,16,16,1,0"}}}}});
      groups.push_back(group);
    }
    return orvix::test::WriteGuiStyleXml(groups);
  }();
  return text;
}

void BM_LoadGUIStyle(benchmark::State& state) {
  static orvix::test::TempDir folder;
  // Google Benchmark may call this function several times while it settles the iteration count;
  // the static makes the file and the mount just once.
  static const bool mounted = [] {
    folder.write("guistyle.xml", styleText());
    q5Kernel_CreateDirectory("/benchstyles");
    return q5Kernel_MountVFS("/benchstyles", orvix::kernel::VFS_TYPE_PHYSICS,
                             folder.root().c_str());
  }();
  // After this call the loop below makes no passes, so a failed mount is reported as an error and
  // not as a time.
  if (!mounted) state.SkipWithError("cannot mount the style folder");
  for (auto _ : state)
    benchmark::DoNotOptimize(GUIStyleMgr::instance().loadGUIStyle("/benchstyles/guistyle.xml"));
}

// Parses from memory, so unlike the loader it pays for no file access. Building and freeing the
// document are timed in each pass.
void BM_TinyXmlParseFloor(benchmark::State& state) {
  const std::string& text = styleText();
  for (auto _ : state) {
    TiXmlDocument document;
    document.Parse(text.c_str());
    benchmark::DoNotOptimize(document.RootElement());
  }
}

BENCHMARK(BM_ManagerMoves)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatHitTestFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadGUIStyle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TinyXmlParseFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  orvix::bench::KeepKernelLogPrivate();
  q5Kernel_GetKernelServer()->Initialize();
  RegisterGUIClasses();
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\n256 pointer moves over 2,000 widgets in 7 layers against a flat hit test "
      "(target at most 3)\n");
  reporter.printRatio("processMouse moves", "BM_ManagerMoves", "BM_FlatHitTestFloor");
  std::printf("\nloadGUIStyle of 200 styles against a bare TinyXML parse (target at most 1.5)\n");
  reporter.printRatio("loadGUIStyle", "BM_LoadGUIStyle", "BM_TinyXmlParseFloor");
  // Destroys the manager and its widgets while main is still running, not during static
  // destruction. No pointer benchmark may run after this, as the scene's manager is then null.
  scene().manager.reset();
  benchmark::Shutdown();
  return 0;
}
