// Baking a scaled barrier of 20,000 triangles (a 100 x 100 grid of quads):
// the node copies the model's mesh through its world matrix, widens and
// checks the indices, and builds its own ODE triangle mesh. Against
// building the ODE triangle mesh from the same arrays directly. Prints the
// time ratio (bake / direct); the target is at most 2.
#include <benchmark/benchmark.h>
#include <ode/ode.h>

#include <vector>

#include "orvix/engine/collision_library.h"
#include "orvix/engine/nbarrier.h"
#include "orvix/kernel/res_loader.h"
#include "support/scene_test_nodes.h"
#include "support/standin_core_drawable.h"
#include "timing_reporter.h"

namespace {

using orvix::math::Vector3f;

constexpr int kGrid = 100;  // quads per side: 2 x 100 x 100 triangles

// The mesh has 101 x 101 = 10,201 vertices, row by row along x, and 60,000 indices. The 16-bit
// indices hold up to 65,535, so kGrid may not pass 255, or the casts below wrap silently.
orvix::test::StandInMesh gridMesh() {
  orvix::test::StandInMesh mesh;
  for (int y = 0; y <= kGrid; ++y)
    for (int x = 0; x <= kGrid; ++x) {
      // Heights repeat from 0 to 0.6, so the surface is not flat: x = 3, y = 4 gives 12 % 7 = 5, a
      // height of 0.5.
      mesh.positions.emplace_back(static_cast<float>(x), static_cast<float>((x * y) % 7) * 0.1f,
                                  static_cast<float>(y));
      mesh.normals.emplace_back(0.0f, 1.0f, 0.0f);
    }
  for (int y = 0; y < kGrid; ++y)
    for (int x = 0; x < kGrid; ++x) {
      const auto a = static_cast<uint16_t>(y * (kGrid + 1) + x);
      const auto b = static_cast<uint16_t>(a + 1);
      const auto c = static_cast<uint16_t>(a + kGrid + 1);
      const auto d = static_cast<uint16_t>(c + 1);
      // Both triangles wind the same way, facing +y like the normals. The first quad has a = 0, b
      // = 1, c = 101, d = 102 and gives (0, 101, 1) and (1, 101, 102).
      mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
    }
  return mesh;
}

struct BakeSetup {
  BakeSetup() {
    orvix::test::registerSceneTestClasses();
    orvix::engine::startCollisionLibrary();
    orvix::test::registerStandInCoreDrawable();
    orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    mesh = gridMesh();
    orvix::test::defineStandInModel("bench/grid.pgs", {mesh});
    node = orvix::utils::AutoRef<orvix::engine::Nbarrier>(q5Kernel_CreateObject("Nbarrier"));
    orvix::math::Matrix44f world;
    world.MakeScale(2.0f, 2.0f, 2.0f);
    orvix::math::Matrix44f inverse;
    inverse.MakeScale(0.5f, 0.5f, 0.5f);
    // The inverse is written by hand, 0.5 undoing 2, so a new scale needs both matrices changed.
    node->setMatrices(world, inverse, false);
    q5Kernel_SetObjectAttrib(node.get(), "file", orvix::kernel::AttribValue("bench/grid.pgs"));
    node->load(nullptr, nullptr);
    // Converted here, outside the timed loops, so the direct side pays nothing for the index type.
    indices.assign(mesh.indices.begin(), mesh.indices.end());
  }
  orvix::test::StandInMesh mesh;
  std::vector<dTriIndex> indices;
  orvix::utils::AutoRef<orvix::engine::Nbarrier> node;
};

// Built on the first call and shared by both benchmarks, so they work from the same arrays.
BakeSetup& setup() {
  static BakeSetup all;
  return all;
}

void BM_BarrierBake(benchmark::State& state) {
  BakeSetup& s = setup();
  for (auto _ : state) {
    s.node->rebuildCollision(true);
    benchmark::DoNotOptimize(s.node->geometries().data());
  }
  // Checked after the loop, so it costs no measured time; a failed bake reports an error instead
  // of a flattering ratio.
  if (!s.node->bakedLastBuild() || s.node->geometries().size() != 1 ||
      s.node->geometries()[0] == nullptr)
    state.SkipWithError("the barrier did not bake");
}

void BM_DirectTriMesh(benchmark::State& state) {
  BakeSetup& s = setup();
  for (auto _ : state) {
    dTriMeshDataID data = dGeomTriMeshDataCreate();
    // ODE keeps pointers to these arrays instead of copying them, so they must outlive the data
    // object. The count is of indices, not triangles; the last argument is the stride of one
    // triangle.
    dGeomTriMeshDataBuildSingle(data, s.mesh.positions.data(), sizeof(Vector3f),
                                static_cast<int>(s.mesh.positions.size()), s.indices.data(),
                                static_cast<int>(s.indices.size()), 3 * sizeof(dTriIndex));
    dGeomID geometry = dCreateTriMesh(nullptr, data, nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(geometry);
    // The geometry refers to the data, so it goes first. Both releases are part of the measured
    // time.
    dGeomDestroy(geometry);
    dGeomTriMeshDataDestroy(data);
  }
}

BENCHMARK(BM_BarrierBake)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectTriMesh)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("baking a 20,000-triangle barrier (target <= 2)", "BM_BarrierBake",
                      "BM_DirectTriMesh");
  benchmark::Shutdown();
  // Releases the node before main returns, not during static destruction.
  setup().node = nullptr;
  return 0;
}
