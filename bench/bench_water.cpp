// The water drawable: loading a ".water" file of 256 x 256 vertices (the
// most its 16-bit indices reach) through checkLoaded — the stream, the
// parse, the checks and the collision mesh — against building the same ODE
// triangle-mesh data and geometry from prepared arrays; and one frame of
// 10,000 foam particles against a memcpy of the same vertex bytes. Prints
// both ratios (targets at most 3 and at most 6).
#include <benchmark/benchmark.h>
#include <ode/ode.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "orvix/engine/collision_library.h"
#include "orvix/engine/environment/water_render_datas.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/random.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "support/temp_dir.h"
#include "support/water_file_writer.h"
#include "timing_reporter.h"

namespace {

using orvix::engine::WaterRenderDatas;

// 256 x 256 gives 65,536 vertices, so the highest index is 65,535, the last value 16 bits can
// hold. A larger side could not be indexed.
constexpr int32_t kSide = 256;
// 40 lines of 250 make the 10,000 particles. BM_MemcpyFoamVertices repeats the 250, so a change to
// the shore lines built in WaterSetup has to be carried over there.
constexpr int kShoreLines = 40;  // 250 particles each

struct WaterSetup {
  WaterSetup() {
    orvix::bench::KeepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::startCollisionLibrary();
    // The stream is read in the caller's thread: the load is measured whole.
    orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    orvix::test::WaterFileLayout surface = orvix::test::waterRectangle(kSide, kSide, 3.0f, 2.0f);
    const std::string lakeBytes = orvix::test::writeWaterFile(surface);
    // The unnamed stream ends with this statement, which flushes and closes the file before
    // anything is loaded from it.
    std::ofstream(folder.path() / "lake.water", std::ios::binary)
        .write(lakeBytes.data(), static_cast<std::streamsize>(lakeBytes.size()));
    orvix::test::WaterFileLayout shore = orvix::test::waterRectangle(2, 2, 3.0f, 1.0f);
    // The second coordinate runs from -60 (i = 0) to 57 (i = 39) in steps of 3. It has to stay
    // within int8_t, which this formula does up to i = 62.
    for (int i = 0; i < kShoreLines; ++i)
      shore.shoreLines.push_back(
          {{{-125, static_cast<int8_t>(i * 3 - 60), 1}, {124, static_cast<int8_t>(i * 3 - 60), 1}},
           {}});
    const std::string shoreBytes = orvix::test::writeWaterFile(shore);
    std::ofstream(folder.path() / "shore.water", std::ios::binary)
        .write(shoreBytes.data(), static_cast<std::streamsize>(shoreBytes.size()));
    // The mount maps names under /bench to the temporary folder, so "/bench/lake.water" below
    // opens the file written above.
    q5Kernel_CreateDirectory("/bench");
    q5Kernel_MountVFS("/bench", orvix::kernel::VFS_TYPE_PHYSICS, folder.path().c_str());
  }
  orvix::test::TempDir folder;
};

// The static is built on the first call and shared afterwards. Each benchmark that loads a file
// calls this first, so it works whichever of them a filter selects.
WaterSetup& setup() {
  static WaterSetup all;
  return all;
}

// The request flag is raised on every call because BM_WaterFileLoad reuses one object and needs a
// load in each pass. The loop polls until loading ends; a primitive count of zero is then taken as
// a refused file.
bool load(WaterRenderDatas& data, const char* file) {
  data.fileName = file;
  data.reloadRequested = true;
  data.checkLoaded();
  while (data.isLoading()) data.checkLoaded();
  return data._primitiveCount > 0;
}

void BM_WaterFileLoad(benchmark::State& state) {
  setup();
  WaterRenderDatas data;
  for (auto _ : state) {
    if (!load(data, "/bench/lake.water")) {
      state.SkipWithError("the file was refused");
      return;
    }
    // Asked for inside the timed loop, so whatever this call costs is counted with the load.
    benchmark::DoNotOptimize(data.collisionGeometry());
  }
  if (data.getVertexCount() != static_cast<uint32_t>(kSide * kSide))
    state.SkipWithError("wrong vertex count");
}

void BM_OdeTriMeshFromArrays(benchmark::State& state) {
  setup();
  // The arrays come from one untimed load of the same lake, so ODE gets the same triangles on both
  // sides of the ratio.
  WaterRenderDatas source;
  if (!load(source, "/bench/lake.water")) {
    state.SkipWithError("the file was refused");
    return;
  }
  const std::vector<orvix::math::Vector3f> positions = source._positions;
  // The indices are widened to 32 bits before the timing starts. The stride passed below matches
  // this array only while dTriIndex is 32 bits wide, as it is by default in ODE.
  const std::vector<uint32_t> indices(source._indices.begin(), source._indices.end());
  for (auto _ : state) {
    dTriMeshDataID mesh = dGeomTriMeshDataCreate();
    // ODE keeps pointers to these arrays and does not copy them, so both vectors must outlive the
    // mesh data.
    dGeomTriMeshDataBuildSingle(mesh, positions.data(), sizeof(orvix::math::Vector3f),
                                static_cast<int>(positions.size()), indices.data(),
                                static_cast<int>(indices.size()), 3 * sizeof(dTriIndex));
    dGeomID geometry = dCreateTriMesh(nullptr, mesh, nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(geometry);
    // The geometry refers to the mesh data, so it is destroyed first. Both are freed in each pass,
    // which keeps memory flat and counts their destruction in the time.
    dGeomDestroy(geometry);
    dGeomTriMeshDataDestroy(mesh);
  }
}

void BM_UpdateSpindrift(benchmark::State& state) {
  setup();
  orvix::kernel::CSeedRand(1);
  WaterRenderDatas data;
  load(data, "/bench/shore.water");
  data.updateSpindrift(0.016f);  // the material and the fixed streams
  for (auto _ : state) {
    data.updateSpindrift(0.016f);
    benchmark::DoNotOptimize(data.spindriftRenderDatas()._positions.data());
  }
  // The count is reported beside the time; 10,000 shows that the foam update and the memcpy cover
  // the same number of particles.
  state.counters["particles"] = static_cast<double>(data.spindriftParticles().size());
}

void BM_MemcpyFoamVertices(benchmark::State& state) {
  const size_t particles = kShoreLines * 250;
  // Four vertices per particle, each a position and a 32-bit colour: with a 12-byte Vector3f that
  // is 10,000 x 4 x 16 = 640,000 bytes.
  const size_t bytes = particles * 4 * (sizeof(orvix::math::Vector3f) + sizeof(uint32_t));
  std::vector<uint8_t> from(bytes, 7), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    // Makes the compiler treat the copied bytes as read, so it cannot drop the memcpy.
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_WaterFileLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OdeTriMeshFromArrays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateSpindrift)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyFoamVertices)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The two names must match the functions registered with BENCHMARK above, since the reporter is
  // asked for its results by name.
  reporter.printRatio("256^2 water file (target <= 3)", "BM_WaterFileLoad",
                      "BM_OdeTriMeshFromArrays");
  reporter.printRatio("10,000 foam quads (target <= 6)", "BM_UpdateSpindrift",
                      "BM_MemcpyFoamVertices");
  benchmark::Shutdown();
  return 0;
}
