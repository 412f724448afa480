// Picking the ground: QuadtreeBase::pick on a field of 1024 x 1024 cells
// (the box test down the tree, then the two triangles of each cell reached)
// for 10,000 seeded slanting rays from above, against ODE's ray query of the
// same rays on a triangle mesh of the same grid (dCollide, one contact, the
// closest hit). Prints the time ratio (pick / ODE); the target is at most 2.
#include <benchmark/benchmark.h>
#include <ode/ode.h>

#include <cmath>
#include <memory>
#include <vector>

#include "orvix/engine/collision_library.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/landscape/quadtree.h"
#include "quiet_log.h"
#include "timing_reporter.h"

namespace {

using orvix::engine::HeightField;
using orvix::engine::QuadtreeBase;
using orvix::engine::QuadtreeRay;
using orvix::math::Vector3f;

constexpr int32_t kSize = 1024;
constexpr int kRays = 10000;

float heightAt(int32_t c, int32_t r) {
  return 20 * std::sin(static_cast<float>(c) * 0.013f) * std::cos(static_cast<float>(r) * 0.017f) +
         3 * std::sin(static_cast<float>(c + 2 * r) * 0.071f);
}

struct PickSetup {
  PickSetup() {
    orvix::bench::SilenceConsoleLog();
    orvix::engine::startCollisionLibrary();
    // The field as a load leaves it: (size + 1)^2 positions, row-major.
    field.size = kSize;
    for (int32_t r = 0; r <= kSize; ++r)
      for (int32_t c = 0; c <= kSize; ++c)
        field.positions.emplace_back(static_cast<float>(c), heightAt(c, r), static_cast<float>(r));
    root = std::make_unique<QuadtreeBase>(kSize, 0);
    root->build(&field);
    // The same grid as one triangle mesh, the cell's two triangles as the
    // pick takes them.
    const int32_t w = kSize + 1;
    for (int32_t r = 0; r < kSize; ++r)
      for (int32_t c = 0; c < kSize; ++c) {
        const auto i = static_cast<dTriIndex>(r * w + c);
        indices.insert(indices.end(), {i, i + w, i + 1, i + 1, i + w, i + w + 1});
      }
    data = dGeomTriMeshDataCreate();
    dGeomTriMeshDataBuildSingle(data, field.positions.data(), sizeof(Vector3f),
                                static_cast<int>(field.positions.size()), indices.data(),
                                static_cast<int>(indices.size()), 3 * sizeof(dTriIndex));
    mesh = dCreateTriMesh(nullptr, data, nullptr, nullptr, nullptr);
    uint32_t seed = 1219;
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < kRays; ++i) {
      QuadtreeRay ray;
      ray.origin = Vector3f(next() * kSize, 60, next() * kSize);
      Vector3f d(next() - 0.5f, -1, next() - 0.5f);
      const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
      ray.direction = Vector3f(d.x / length, d.y / length, d.z / length);
      ray.length = 0;
      rays.push_back(ray);
    }
  }
  void release() {
    root.reset();
    if (mesh != nullptr) dGeomDestroy(mesh);
    if (data != nullptr) dGeomTriMeshDataDestroy(data);
    mesh = nullptr;
    data = nullptr;
  }
  HeightField field;
  std::unique_ptr<QuadtreeBase> root;
  std::vector<dTriIndex> indices;
  dTriMeshDataID data = nullptr;
  dGeomID mesh = nullptr;
  std::vector<QuadtreeRay> rays;
};

PickSetup& setup() {
  static PickSetup* all = new PickSetup();  // the field is no factory object: never released
  return *all;
}

void BM_QuadtreePick(benchmark::State& state) {
  PickSetup& s = setup();
  uint64_t hits = 0;
  for (auto _ : state) {
    for (const QuadtreeRay& ray : s.rays) {
      float best = 1000000;
      hits += s.root->pick(&s.field, ray, best) != nullptr ? 1 : 0;
      benchmark::DoNotOptimize(best);
    }
  }
  state.counters["hit share"] =
      static_cast<double>(hits) / static_cast<double>(state.iterations() * kRays);
}

void BM_OdeTriMeshRay(benchmark::State& state) {
  PickSetup& s = setup();
  // Long enough to reach the ground from any origin; the pick's rays have no end.
  dGeomID ray = dCreateRay(nullptr, 1000);
  dGeomRaySetClosestHit(ray, 1);
  uint64_t hits = 0;
  for (auto _ : state) {
    for (const QuadtreeRay& r : s.rays) {
      dGeomRaySet(ray, r.origin.x, r.origin.y, r.origin.z, r.direction.x, r.direction.y,
                  r.direction.z);
      dContactGeom contact;
      hits += static_cast<uint64_t>(
          dCollide(ray, s.mesh, 1, &contact, static_cast<int>(sizeof(dContactGeom))));
      benchmark::DoNotOptimize(contact.depth);
    }
  }
  dGeomDestroy(ray);
  state.counters["hit share"] =
      static_cast<double>(hits) / static_cast<double>(state.iterations() * kRays);
}

BENCHMARK(BM_QuadtreePick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OdeTriMeshRay)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("picking a 1024^2 field (target <= 2)", "BM_QuadtreePick",
                      "BM_OdeTriMeshRay");
  benchmark::Shutdown();
  setup().release();
  return 0;
}
