// Character movement against its libraries, measured in the same run:
// - the ground step (updateGroundMove) of 200 running characters (half of
//   them steered by a player) on a
//   20,000-triangle mesh level, against the collision library's own
//   dSpaceCollide2 of each character's cylinder with the same space, once
//   per character (aim: at most 6 times; the collisions per step are
//   printed too);
// - moveToPos for 1,000 seeded point pairs on a generated 32x32-tile
//   navigation mesh, against Detour's findNearestPoly + findPath +
//   findStraightPath on the same query (aim: at most 1.5 times).
// Measure on a release build.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>
#include <ode/ode.h>

#include <array>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "client/characters/actor_move.h"
#include "client/characters/char_collision.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_base.h"
#include "client/data/data_files.h"
#include "client/data/maps/map_info.h"
#include "navmesh_bench_level.h"
#include "orvix/engine/collide_property.h"
#include "orvix/engine/collision_library.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "script/lua_manager.h"
#include "support/navmesh_writer.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

using client::characters::CClientCharBase;
using orvix::math::Vector3f;

constexpr int kRunners = 200;
constexpr int kPairs = orvix::bench::NavMeshBenchLevel::kPairs;
constexpr int kGrid = 100;  // 100 x 100 quads: 20,000 triangles

class GroundProperty : public orvix::engine::CollideProperty {
 public:
  uint32_t getCollideMask(const orvix::math::Vector3f&) const override { return 0x40; }
  orvix::engine::Node* getOwnerNode() const override { return nullptr; }
};

class BenchChar : public CClientCharBase {
 public:
  BenchChar() : CClientCharBase(client::characters::kCreateWorld) {}
  int32_t useAbility(int32_t, uint8_t, uint8_t, uint8_t) override { return 0; }
  void ground(float dt) { updateGroundMove(dt); }
};

// A rolling mesh level of 20,000 triangles in a quadtree space, and 200
// characters running across it.
struct Level {
  Level() {
    LuaManager::getInstance()->getMainState();
    orvix::engine::startCollisionLibrary();
    const float cell = 2.0f;
    for (int z = 0; z <= kGrid; ++z)
      for (int x = 0; x <= kGrid; ++x) {
        vertices.push_back(x * cell);
        vertices.push_back(0.3f * std::sin(x * 0.3f) * std::cos(z * 0.2f));
        vertices.push_back(z * cell);
      }
    for (int z = 0; z < kGrid; ++z)
      for (int x = 0; x < kGrid; ++x) {
        const dTriIndex a = z * (kGrid + 1) + x, b = a + 1, c = a + kGrid + 1, d = c + 1;
        for (dTriIndex i : {a, c, b, b, c, d}) indices.push_back(i);
      }
    data = dGeomTriMeshDataCreate();
    dGeomTriMeshDataBuildSingle(data, vertices.data(), 3 * sizeof(float),
                                static_cast<int>(vertices.size() / 3), indices.data(),
                                static_cast<int>(indices.size()), 3 * sizeof(dTriIndex));
    const dVector3 centre = {100, 0, 100}, extents = {220, 50, 220};
    space = dQuadTreeSpaceCreate(nullptr, centre, extents, 6);
    dGeomSetData(dCreateTriMesh(space, data, nullptr, nullptr, nullptr), &property);
    client::characters::setCharCollisionSpace(space);
    std::mt19937 random(20261218);
    std::uniform_real_distribution<float> along(20.0f, 180.0f);
    for (int i = 0; i < kRunners; ++i) {
      auto c = std::make_unique<BenchChar>();
      c->_vPosition = Vector3f(along(random), 0.5f, along(random));
      // Half steered by a player (the sliding sweep), half by the server.
      c->_bUserControlMoving = i % 2;
      c->SetSpeed(1.0f);
      c->_afSpeed[1] = 4.0f;
      c->_pActorMove->setRunInfo(client::characters::RUN_STATE_DIR,
                                 Vector3f(i % 2 ? 1.0f : -1.0f, 0, i % 3 ? 0.5f : -0.5f));
      runners.push_back(std::move(c));
    }
  }
  std::vector<float> vertices;
  std::vector<dTriIndex> indices;
  dTriMeshDataID data = nullptr;
  dSpaceID space = nullptr;
  GroundProperty property;
  std::vector<std::unique_ptr<BenchChar>> runners;
};

// One ground step of every runner; runners that left the level come back
// to its middle.
void stepRunners(std::vector<std::unique_ptr<BenchChar>>& runners) {
  for (auto& c : runners) {
    if (c->_vPosition.x < 10 || c->_vPosition.x > 190 || c->_vPosition.z < 10 ||
        c->_vPosition.z > 190)
      c->_vPosition = Vector3f(100, 0.5f, 100);
    c->ground(1.0f / 30.0f);
  }
}

// Kept for the whole run and never destroyed: its characters would
// otherwise outlive the world they tell of their end at exit. Its runners
// have landed before any benchmark runs, so that both sides of the ratio
// meet bodies that stand on the ground, whichever runs first.
Level& level() {
  static Level* instance = [] {
    auto* made = new Level;
    for (int step = 0; step < 30; ++step) stepRunners(made->runners);
    return made;
  }();
  return *instance;
}

uint64_t g_collisions = 0, g_steps = 0;

void callback(void* data, dGeomID a, dGeomID b) {
  dContactGeom contacts[256];
  *static_cast<int*>(data) += dCollide(a, b, 256, contacts, sizeof(dContactGeom));
}

void BM_GroundStep(benchmark::State& state) {
  Level& l = level();
  for (auto _ : state) {
    const uint64_t before = client::characters::charCollisionCount();
    stepRunners(l.runners);
    g_collisions += client::characters::charCollisionCount() - before;
    g_steps += kRunners;
  }
}
BENCHMARK(BM_GroundStep)->Unit(benchmark::kMicrosecond);

void BM_OdeCylinderCollide(benchmark::State& state) {
  Level& l = level();
  for (auto _ : state) {
    int contacts = 0;
    for (auto& c : l.runners) {
      dGeomSetPosition(c->_body._geomBodyXform, c->_vPosition.x, c->_vPosition.y + 0.9f,
                       c->_vPosition.z);
      dSpaceCollide2(c->_body._geomBodyXform, reinterpret_cast<dGeomID>(l.space), &contacts,
                     &callback);
    }
    benchmark::DoNotOptimize(contacts);
  }
}
BENCHMARK(BM_OdeCylinderCollide)->Unit(benchmark::kMicrosecond);

// The navigation mesh behind the characters' path query.
class MeshWorld : public client::characters::CharacterWorld {
 public:
  explicit MeshWorld(const cvdata::MapInfo& map) : map_(map) {}
  CClientCharBase* GetUser() override { return nullptr; }
  CClientCharBase* LookupChar(const orvix::kernel::bxMPID&) override { return nullptr; }
  int32_t getLevel() override { return 1; }
  int32_t getStage() override { return 4; }
  void onCharPositionChanged(CClientCharBase*) override {}
  void removeAttachedEffects(const CClientCharBase*) override {}
  bool isOnMesh(const Vector3f&, float) override { return true; }
  std::vector<Vector3f> findPath(const Vector3f& start, const Vector3f& end) override {
    const float s[3] = {start.x, start.y, start.z}, e[3] = {end.x, end.y, end.z};
    map_.findPath(points_, s, e);
    std::vector<Vector3f> out;
    out.reserve(points_.size());
    for (const auto& p : points_) out.emplace_back(p[0], p[1], p[2]);
    return out;
  }

 private:
  const cvdata::MapInfo& map_;
  std::vector<std::array<float, 3>> points_;
};

struct Mesh : orvix::bench::NavMeshBenchLevel {
  Mesh() : world(std::make_unique<MeshWorld>(map)) {}
  std::unique_ptr<MeshWorld> world;
};

Mesh& mesh() {
  static Mesh instance;
  return instance;
}

void BM_MoveToPos(benchmark::State& state) {
  Mesh& m = mesh();
  LuaManager::getInstance()->getMainState();
  client::characters::setCharacterWorld(m.world.get());
  BenchChar walker;
  for (auto _ : state) {
    size_t points = 0;
    for (const auto& pair : m.pairs) {
      walker._vPosition = Vector3f(pair[0], pair[1], pair[2]);
      walker.moveToPos(Vector3f(pair[3], pair[4], pair[5]), false, 5.0f);
      points += walker._vecPath.size();
    }
    benchmark::DoNotOptimize(points);
  }
  client::characters::setCharacterWorld(nullptr);
}
BENCHMARK(BM_MoveToPos)->Unit(benchmark::kMillisecond);

void BM_DetourPath(benchmark::State& state) {
  const Mesh& m = mesh();
  for (auto _ : state) benchmark::DoNotOptimize(m.detourPaths());
}
BENCHMARK(BM_DetourPath)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nGround step of %d runners / ODE cylinder collide (aim 6):\n", kRunners);
  reporter.printRatio("updateGroundMove / ODE", "BM_GroundStep", "BM_OdeCylinderCollide");
  if (g_steps > 0)
    std::printf("collisions per character step: %.2f\n",
                static_cast<double>(g_collisions) / static_cast<double>(g_steps));
  std::printf("\n%d point pairs, moveToPos / Detour (aim 1.5):\n", kPairs);
  reporter.printRatio("moveToPos / Detour", "BM_MoveToPos", "BM_DetourPath");
  benchmark::Shutdown();
  return 0;
}
