// Ray queries: CollideRay (maxCount 32, positions, normals and properties)
// for 10,000 seeded rays into a node's collision space of 2,000 boxes and 16
// triangle meshes, against the bare dSpaceCollide2 of the same rays with the
// same near callback and no ordering. Prints the time ratio (CollideRay /
// bare); the target is at most 1.5.
#include <benchmark/benchmark.h>
#include <ode/ode.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "orvix/engine/collide_property.h"
#include "orvix/engine/collide_ray.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/group.h"
#include "quiet_log.h"
#include "support/scene_test_nodes.h"
#include "timing_reporter.h"

namespace {

using orvix::engine::CollideProperty;
using orvix::engine::CollideRayParam;

constexpr int kBoxes = 2000;
constexpr int kMeshes = 16;
constexpr int kMeshCells = 32;  // quads a side: 2,048 triangles a mesh
constexpr int kRays = 10000;
constexpr float kWorld = 400;  // the scene spans -200 .. 200 in x and z

// One instance serves every box and mesh: mask 1 wherever the ray hits, and no owner node.
class BenchProperty : public CollideProperty {
 public:
  uint32_t getCollideMask(const orvix::math::Vector3f&) const override { return 1; }
  orvix::engine::Node* getOwnerNode() const override { return nullptr; }
};

// A linear congruential generator with a fixed seed, so both benchmarks query one repeatable
// scene. Adding or reordering a draw changes everything drawn after it.
struct Random {
  uint32_t state = 20261219;
  float next() {  // 0 .. 1
    state = state * 1664525u + 1013904223u;
    // The shift leaves 24 bits, which a float holds exactly, so the largest result is 16777215 /
    // 16777216 and 1 is never returned.
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
  float between(float low, float high) { return low + (high - low) * next(); }
};

// ODE keeps pointers into these two vectors instead of copying them, so they must stay unchanged
// until the geometry and its mesh data are destroyed.
struct MeshData {
  std::vector<float> vertices;
  std::vector<dTriIndex> indices;
  dTriMeshDataID data = nullptr;
};

struct RaySetup {
  RaySetup() {
    orvix::bench::SilenceConsoleLog();
    orvix::test::registerSceneTestClasses();
    orvix::engine::startCollisionLibrary();
    root = orvix::utils::AutoRef<orvix::engine::Group>(q5Kernel_CreateObject("Group"));
    root->createODESpace();
    space = static_cast<dSpaceID>(root->getCollisionSpace()->space);
    Random random;
    for (int i = 0; i < kBoxes; ++i) {
      dGeomID box =
          dCreateBox(space, random.between(1, 6), random.between(1, 12), random.between(1, 6));
      dGeomSetPosition(box, random.between(-kWorld / 2, kWorld / 2), random.between(0, 30),
                       random.between(-kWorld / 2, kWorld / 2));
      dGeomSetData(box, &property);
      geoms.push_back(box);
    }
    // Bumpy ground tiles of 100 x 100 in a 4 x 4 grid.
    meshes.resize(kMeshes);
    for (int m = 0; m < kMeshes; ++m) {
      MeshData& mesh = meshes[m];
      // Tile 5 is column 1, row 1, so it starts at x0 = -100, z0 = -100.
      const float x0 = -kWorld / 2 + static_cast<float>(m % 4) * 100;
      const float z0 = -kWorld / 2 + static_cast<float>(m / 4) * 100;
      const float cell = 100.0f / kMeshCells;
      // Inclusive bounds give 33 x 33 = 1,089 vertices. The height depends on world x and z, so
      // neighbouring tiles meet along their shared edge.
      for (int r = 0; r <= kMeshCells; ++r)
        for (int c = 0; c <= kMeshCells; ++c) {
          const float x = x0 + static_cast<float>(c) * cell;
          const float z = z0 + static_cast<float>(r) * cell;
          mesh.vertices.insert(mesh.vertices.end(),
                               {x, 2 * std::sin(x * 0.1f) * std::cos(z * 0.13f), z});
        }
      for (int r = 0; r < kMeshCells; ++r)
        for (int c = 0; c < kMeshCells; ++c) {
          // With r = 1 and c = 2, a is 35, b is 36 and d, one row further, is 68. The triangles
          // (35, 68, 36) and (36, 68, 69) both wind so that their normals point up.
          const auto a = static_cast<dTriIndex>(r * (kMeshCells + 1) + c);
          const auto b = a + 1;
          const auto d = static_cast<dTriIndex>(a + kMeshCells + 1);
          mesh.indices.insert(mesh.indices.end(), {a, d, b, b, d, d + 1});
        }
      mesh.data = dGeomTriMeshDataCreate();
      // The counts are vertices and indices, not triangles: 6,144 indices make the 2,048
      // triangles.
      dGeomTriMeshDataBuildSingle(mesh.data, mesh.vertices.data(), 3 * sizeof(float),
                                  static_cast<int>(mesh.vertices.size() / 3), mesh.indices.data(),
                                  static_cast<int>(mesh.indices.size()), 3 * sizeof(dTriIndex));
      // The vertices are already in world coordinates, so the mesh needs no position of its own.
      dGeomID geom = dCreateTriMesh(space, mesh.data, nullptr, nullptr, nullptr);
      dGeomSetData(geom, &property);
      geoms.push_back(geom);
    }
    // Rays from above and from the sides, slanting down into the scene.
    for (int i = 0; i < kRays; ++i) {
      CollideRayParam ray{};
      ray.origin[0] = random.between(-kWorld / 2, kWorld / 2);
      ray.origin[1] = random.between(5, 60);
      ray.origin[2] = random.between(-kWorld / 2, kWorld / 2);
      // The y part is at most about -0.1, so every ray points down and the length divided by below
      // cannot be zero.
      float d[3] = {random.between(-1, 1), random.between(-1, -0.1f), random.between(-1, 1)};
      const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      for (int k = 0; k < 3; ++k) ray.direction[k] = d[k] / length;
      ray.length = random.between(20, 200);
      rays.push_back(ray);
    }
  }
  // Before the kernel's end: the geometries, their mesh data and the node
  // with its space.
  void release() {
    // Geometries go first: the meshes still refer to their data, and all of them sit in the space
    // that belongs to the node.
    for (dGeomID geom : geoms) dGeomDestroy(geom);
    for (MeshData& mesh : meshes) dGeomTriMeshDataDestroy(mesh.data);
    geoms.clear();
    meshes.clear();
    root = nullptr;
  }
  BenchProperty property;
  orvix::utils::AutoRef<orvix::engine::Group> root;
  // Borrowed from root and not cleared by release(), so no query may follow that call.
  dSpaceID space = nullptr;
  std::vector<dGeomID> geoms;
  std::vector<MeshData> meshes;
  std::vector<CollideRayParam> rays;
};

// Built on the first call, which each benchmark makes before its timed loop, so the set-up cost
// stays out of the measurement.
RaySetup& setup() {
  static RaySetup all;
  return all;
}

void BM_CollideRay(benchmark::State& state) {
  RaySetup& s = setup();
  std::array<float, 3 * 32> positions;
  std::array<float, 3 * 32> normals;
  std::array<CollideProperty*, 32> properties;
  uint64_t hits = 0;
  for (auto _ : state) {
    for (const CollideRayParam& ray : s.rays)
      hits += orvix::engine::CollideRay(&ray, s.root.get(), positions.data(), normals.data(),
                                        properties.data(), 32);
    benchmark::DoNotOptimize(positions.data());
  }
  // Averaged over single rays: 3 iterations make 30,000 queries. The other benchmark reports the
  // same counter, so the two hit counts can be compared.
  state.counters["hits/query"] =
      static_cast<double>(hits) / static_cast<double>(state.iterations() * kRays);
}

// The bare query: the same near callback into the same 32 contacts.
struct BareContacts {
  dGeomID ray;
  std::array<dContactGeom, 32> contacts;
  int count = 0;
};

// ODE calls this for each pair that may touch. Contacts are appended across calls through the
// shared count, in the order the space yields them.
void bareCandidate(void* data, dGeomID first, dGeomID second) {
  auto* hits = static_cast<BareContacts*>(data);
  // After 30 contacts, dCollide may add only 2 more. It needs room for at least one, so a full
  // array returns early, though the traversal itself carries on.
  const int room = 32 - hits->count;
  if (room <= 0) return;
  const dGeomID other = first == hits->ray ? second : first;
  // A nested space has no contacts of its own. It is searched with the same data, so the count and
  // the limit carry over.
  if (dGeomIsSpace(other) != 0) {
    dSpaceCollide2(hits->ray, other, data, &bareCandidate);
    return;
  }
  hits->count += dCollide(hits->ray, other, room, &hits->contacts[hits->count],
                          static_cast<int>(sizeof(dContactGeom)));
}

void BM_BareSpaceCollide2(benchmark::State& state) {
  RaySetup& s = setup();
  uint64_t hits = 0;
  for (auto _ : state) {
    for (const CollideRayParam& ray : s.rays) {
      // The ray belongs to no space, so it is destroyed by hand below. Creating and destroying it
      // is part of the measured time.
      dGeomID geom = dCreateRay(nullptr, ray.length);
      dGeomRaySet(geom, ray.origin[0], ray.origin[1], ray.origin[2], ray.direction[0],
                  ray.direction[1], ray.direction[2]);
      BareContacts found;
      // Must be set before the query, since the callback uses it to tell the ray from the other
      // geometry.
      found.ray = geom;
      // An ODE space is itself a geometry, which is what makes this cast valid.
      dSpaceCollide2(geom, reinterpret_cast<dGeomID>(s.space), &found, &bareCandidate);
      hits += static_cast<uint64_t>(found.count);
      benchmark::DoNotOptimize(found.contacts.data());
      dGeomDestroy(geom);
    }
  }
  state.counters["hits/query"] =
      static_cast<double>(hits) / static_cast<double>(state.iterations() * kRays);
}

BENCHMARK(BM_CollideRay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSpaceCollide2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Finds the results by benchmark name, so these strings must match the registered functions.
  reporter.printRatio("10,000 rays, 32 hits nearest first (target <= 1.5)", "BM_CollideRay",
                      "BM_BareSpaceCollide2");
  benchmark::Shutdown();
  // If a filter skipped both benchmarks, this call builds the scene just to release it.
  setup().release();
  return 0;
}
