// Paging a large-format terrain at steady state: every patch within radius
// 5 of the focus is active, and the focus moves one patch every 10 frames
// (back and forth, so nothing new loads), on grids of 32 x 32 and
// 128 x 128 patches. Anchor: std::map::find of the same ring's keys every
// frame. Target: at most 3 times the anchor.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <vector>

#include "orvix/engine/collision_library.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/large_terrain/terrain_lg.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "sample_kit/patch_lg_writer.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

using orvix::engine::landscape::patchKey;
using orvix::engine::landscape::TerrainLg;
using orvix::math::Vector3f;

// In patches. It sets the files written and the anchor's window, but extra() spells out its own 5,
// so the two have to be changed together.
constexpr int32_t kRadius = 5;
// Frames in one iteration. At a move every 10 frames, 100 frames hold ten phases, an even number,
// so each iteration begins at the first focus and ends at the second (frame 99: 9 % 2 = 1).
constexpr int kFrames = 100;

struct PagingSetup {
  PagingSetup() {
    orvix::bench::KeepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::registerWorldClasses();
    // The kernel creates objects by name, so the names have to be registered before terrain() asks
    // for a landscape::TerrainLg.
    for (const char* name : {"landscape::TerrainLg", "landscape::PatchLg"}) {
      const auto entry = orvix::engine::engineClassEntry(orvix::engine::engineClassIndex(name));
      q5Kernel_RegisterObjectType(name, entry.create, entry.destroy, entry.typeId);
    }
    orvix::engine::startCollisionLibrary();
    // With asynchronous loading off, patches are not left to arrive at some later moment inside
    // the timed frames.
    orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    q5Kernel_CreateDirectory("/bench");
    q5Kernel_MountVFS("/bench", orvix::kernel::VFS_TYPE_PHYSICS, folder.path().c_str());
  }
  // The terrain of side patches with files for the patches around its
  // centre, paged until every patch in range of both focus points is
  // active.
  orvix::utils::AutoRef<TerrainLg> terrain(int32_t side) {
    // A folder for each side keeps the patch files of the two grids apart. It lies inside the
    // mounted folder, so the terrain reaches it as /bench/32/ or /bench/128/.
    const std::filesystem::path own = folder.path() / std::to_string(side);
    std::filesystem::create_directories(own);
    const int32_t centre = side / 2;
    // One patch more than the radius on each side, and one further column because the second focus
    // lies a patch to the right. For side 32 the centre is 16, which gives rows 10 to 22 and
    // columns 10 to 23, 182 files, all inside the grid.
    for (int32_t r = centre - kRadius - 1; r <= centre + kRadius + 1; ++r)
      for (int32_t c = centre - kRadius - 1; c <= centre + kRadius + 2; ++c)
        orvix::sample::writePackedPatch(own, orvix::sample::PatchLgData::bumpy(c, r, 2));
    // The temporary reference from the kernel lives to the end of this statement, so the object
    // still exists when made is constructed from the raw pointer.
    orvix::utils::AutoRef<TerrainLg> made(
        dynamic_cast<TerrainLg*>(q5Kernel_CreateObject("landscape::TerrainLg").get()));
    made->Load("dir=/bench/" + std::to_string(side) +
               "/;version=1;size=" + std::to_string(side * 32) + ";scale=1,1,1;");
    // The passes alternate between the two focus points, two for each, and end on the second,
    // where a timed iteration ends too.
    for (int pass = 0; pass < 4; ++pass) made->updatePaging(focus(side, pass % 2), extra());
    return made;
  }
  // The middle of the centre patch for which = 0 and of its right neighbour for 1. For side 32
  // that is x = 16 * 32 + 16 = 528 or 560, with z at 528 both times.
  static Vector3f focus(int32_t side, int which) {
    const float centre = static_cast<float>(side / 2) * 32 + 16;
    return Vector3f(centre + 32.0f * which, 0, centre);
  }
  // Radius int((40 + extra) / 32) = 5.
  static float extra() { return 5 * 32 + 8 - 40; }

  orvix::test::TempDir folder;
};

PagingSetup& setup() {
  static PagingSetup instance;
  return instance;
}

// Google Benchmark may call this several times to settle the iteration count. Each call writes the
// files and pages a new terrain, outside the timed loop.
void BM_UpdatePaging(benchmark::State& state) {
  const int32_t side = static_cast<int32_t>(state.range(0));
  auto terrain = setup().terrain(side);
  const size_t active = terrain->activePatches.size();
  int frame = 0;
  for (auto _ : state) {
    for (int i = 0; i < kFrames; ++i, ++frame)
      terrain->updatePaging(PagingSetup::focus(side, (frame / 10) % 2), PagingSetup::extra());
    benchmark::DoNotOptimize(terrain->activePatches.size());
  }
  // Both counts are taken at the second focus, so they can be compared. A difference, or a patch
  // still pending, means the loop timed loading or unloading, and the result is reported as an
  // error.
  if (terrain->activePatches.size() != active || !terrain->pendingPatches.empty())
    state.SkipWithError("the paging did not stay at steady state");
  state.counters["active"] = static_cast<double>(active);
}

// The map holds the whole grid, 1,024 or 16,384 keys, so the anchor's lookups also get dearer with
// the larger side.
void BM_RingMapFind(benchmark::State& state) {
  const int32_t side = static_cast<int32_t>(state.range(0));
  std::map<uint32_t, int> grid;
  for (int32_t r = 0; r < side; ++r)
    for (int32_t c = 0; c < side; ++c) grid[patchKey(c, r)] = r * side + c;
  int frame = 0;
  for (auto _ : state) {
    for (int i = 0; i < kFrames; ++i, ++frame) {
      const int32_t cx = side / 2 + (frame / 10) % 2, cy = side / 2;
      size_t found = 0;
      // The window is 11 x 11, so 121 lookups a frame. It stays inside the grid: for side 32 the
      // columns run from 11 to 22 at most, so each lookup finds its key.
      for (int32_t r = cy - kRadius; r <= cy + kRadius; ++r)
        for (int32_t c = cx - kRadius; c <= cx + kRadius; ++c) found += grid.count(patchKey(c, r));
      benchmark::DoNotOptimize(found);
    }
  }
}

BENCHMARK(BM_UpdatePaging)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RingMapFind)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The argument is part of the registered name, so these strings must follow the Arg values given
  // above.
  reporter.printRatio("paging 32 x 32 (target <= 3)", "BM_UpdatePaging/32", "BM_RingMapFind/32");
  reporter.printRatio("paging 128 x 128 (target <= 3)", "BM_UpdatePaging/128",
                      "BM_RingMapFind/128");
  benchmark::Shutdown();
  return 0;
}
