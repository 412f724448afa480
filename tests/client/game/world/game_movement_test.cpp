// What the game object answers the characters' movement: the entered map's
// navigation mesh (a generated flat square) with its height, point test,
// paths and "canautomove", the level's floor, the collision space above the
// level node, the camera that turns with the user, the arrival sent in a
// relay, and the map dialogs' signs.
#include <ode/ode.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/actor_move.h"
#include "client/characters/char_collision.h"
#include "client/data/maps/map_info.h"
#include "entry_fixture.h"
#include "orvix/engine/collision_library.h"
#include "support/data_config_mount.h"
#include "support/navmesh_writer.h"
#include "support/temp_dir.h"

namespace cvgame::world::test {
namespace {

using orvix::math::Vector3f;

// A view port whose level hangs below a group with its own collision
// space, as the main view's level root hangs below the scene root.
class SpacedViewPort : public RecordingViewPort {
 public:
  explicit SpacedViewPort(Recorder& recorder) : RecordingViewPort(recorder) {
    orvix::engine::startCollisionLibrary();
    orvix::kernel::AutorefObject made = q5Kernel_CreateObject("Group", "test::levelHolder");
    holder_ = CGame::NodeRef(dynamic_cast<orvix::engine::Node*>(made.get()));
    holder_->createODESpace();
  }
  void setLevel(orvix::engine::Node* level) override {
    RecordingViewPort::setLevel(level);
    auto* group = dynamic_cast<orvix::engine::Group*>(holder_.get());
    group->clear();
    if (level != nullptr) group->append(CGame::NodeRef(level));
  }
  dxSpace* space() const { return static_cast<dxSpace*>(holder_->getCollisionSpace()->space); }

 private:
  CGame::NodeRef holder_;
};

class GameMovementTest : public WorldEntryTest {
 protected:
  void SetUp() override {
    mount_ = std::make_unique<orvix::test::DataConfigMount>(disk_.path().string());
    ASSERT_TRUE(mount_->mounted());
    const orvix::test::WrittenNavMesh mesh =
        orvix::test::WriteNavMesh(orvix::test::FlatSquareFloors());
    std::ofstream(disk_.path() / "world.nav", std::ios::binary) << mesh.bytes;
    map_.id = 1;
    map_.navMeshFile = "world.nav";
    WorldEntryTest::SetUp();
  }
  void TearDown() override {
    WorldEntryTest::TearDown();
    map_.unload();
    mount_.reset();
  }
  void addServices(GameServices& services) override {
    services.view = &spaced_;
    // Map 1 has a record with the square's mesh; map 2 has none.
    services.mapRecord = [this](int32_t mapId) { return mapId == 1 ? &map_ : nullptr; };
    // Water west of x = 0; terrain nowhere (the characters' own point).
    services.hasWater = [](float x, float) { return x < 0.0f; };
  }
  CClientCharUser* enter() {
    spaced_.game = game_.get();
    EXPECT_EQ(receive(bytesOf(entry(0, 1))), 0);
    return game_->getUser();
  }

  orvix::test::TempDir disk_;
  std::unique_ptr<orvix::test::DataConfigMount> mount_;
  cvdata::MapInfo map_;
  SpacedViewPort spaced_{recorder_};
};

TEST_F(GameMovementTest, TheEnteredMapsMeshAnswersTheCharactersQuestions) {
  // Before a level: no floor, no mesh, no path, no automatic move.
  float y = 5.0f;
  EXPECT_FALSE(game_->levelFloor(y));
  EXPECT_FALSE(game_->hasNavMesh());
  EXPECT_FALSE(game_->canAutoMove());
  EXPECT_TRUE(game_->findPath({2, 0, 2}, {20, 0, 20}).empty());
  ASSERT_NE(enter(), nullptr);
  EXPECT_EQ(game_->levelRecord(), &map_);
  ASSERT_NE(map_.navMesh(), nullptr);
  EXPECT_TRUE(game_->levelFloor(y));
  EXPECT_FLOAT_EQ(y, -2.0f);
  EXPECT_TRUE(game_->hasNavMesh());
  EXPECT_TRUE(game_->canAutoMove());
  // Heights within (1, 2, 1) of a point; nothing off the square.
  struct HeightCase {
    Vector3f point;
    bool found;
  };
  for (const HeightCase& c : {HeightCase{{5, 0.5f, 5}, true}, HeightCase{{5, 1.9f, 5}, true},
                              HeightCase{{5, 3.0f, 5}, false}, HeightCase{{40, 0, 40}, false},
                              HeightCase{{NAN, 0, 5}, false}}) {
    float height = -99.0f;
    EXPECT_EQ(game_->navMeshHeight(c.point, height), c.found)
        << c.point.x << " " << c.point.y << " " << c.point.z;
    if (c.found) EXPECT_NEAR(height, 0.0f, 0.3f);
  }
  EXPECT_TRUE(game_->isOnMesh({10, 0, 20}, 2.0f));
  EXPECT_FALSE(game_->isOnMesh({50, 0, 50}, 2.0f));
  const std::vector<Vector3f> path = game_->findPath({2, 0, 2}, {20, 0, 20});
  ASSERT_GE(path.size(), 2u);
  EXPECT_NEAR(path.front().x, 2.0f, 0.5f);
  EXPECT_NEAR(path.back().z, 20.0f, 0.5f);
  // The water hook answers; without a terrain hook no terrain.
  EXPECT_TRUE(game_->hasWater(-1.0f, 0.0f));
  EXPECT_FALSE(game_->hasWater(1.0f, 0.0f));
  EXPECT_FALSE(game_->terrainHeight({1, 0, 1}, y));
  // A map whose record forbids the automatic move.
  map_.canAutoMove = false;
  EXPECT_FALSE(game_->canAutoMove());
  map_.canAutoMove = true;
  // Teleporting to a map without a record lets the old mesh go.
  ASSERT_EQ(receive(teleport(2, 0, 0)), 0);
  EXPECT_EQ(game_->levelRecord(), nullptr);
  EXPECT_EQ(map_.navMesh(), nullptr);
  EXPECT_FALSE(game_->hasNavMesh());
  EXPECT_FALSE(game_->canAutoMove());
}

// A damaged mesh file writes its Fatal line and ends only the mesh's own
// load: the map's scene still loads, the client goes on, and the record
// keeps no mesh, so the path questions answer nothing. Leaving the map and
// coming back tries the file again.
TEST_F(GameMovementTest, ADamagedMeshFileEndsOnlyItsOwnLoadAndTheMapStillLoads) {
  const std::string good = orvix::test::WriteNavMesh(orvix::test::FlatSquareFloors()).bytes;
  struct DamageCase {
    const char* name;
    std::string bytes;
  };
  std::string wrongMagic = good;
  wrongMagic[0] = 'X';
  const std::vector<DamageCase> cases = {
      {"empty", ""},
      {"wrong magic", wrongMagic},
      {"cut in its first tile", good.substr(0, 60)},
      {"cut before its last byte", good.substr(0, good.size() - 1)}};
  const std::string fatal = "[MapInfo::load]open world.nav failed\n";
  for (size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].name);
    std::ofstream(disk_.path() / "world.nav", std::ios::binary | std::ios::trunc) << cases[k].bytes;
    log_.clear();
    recorder_.calls.clear();
    if (k == 0) {
      ASSERT_NE(enter(), nullptr);
    } else {
      ASSERT_EQ(receive(teleport(2, 0, 0)), 0);
      ASSERT_EQ(receive(teleport(1, 0, 0)), 0);
    }
    EXPECT_EQ(logged(fatal), 1u);
    EXPECT_EQ(recorder_.count("scene:/scene/world.xml"), 1u);
    EXPECT_EQ(game_->GetLevelID(), 1);
    EXPECT_EQ(game_->levelRecord(), &map_);
    EXPECT_EQ(map_.navMesh(), nullptr);
    EXPECT_FALSE(game_->hasNavMesh());
    EXPECT_TRUE(game_->findPath({2, 0, 2}, {20, 0, 20}).empty());
    EXPECT_EQ(game_->m_bLevelLoaded, 1);
  }
  // The mended file loads on the next entry of the map.
  std::ofstream(disk_.path() / "world.nav", std::ios::binary | std::ios::trunc) << good;
  ASSERT_EQ(receive(teleport(2, 0, 0)), 0);
  ASSERT_EQ(receive(teleport(1, 0, 0)), 0);
  EXPECT_NE(map_.navMesh(), nullptr);
  EXPECT_FALSE(game_->findPath({2, 0, 2}, {20, 0, 20}).empty());
}

// The ground height the view hands the effects: the terrain's (none here),
// else the mesh's, else the reference height.
TEST_F(GameMovementTest, TheGroundHeightFallsBackFromTheMeshToTheReference) {
  EXPECT_FLOAT_EQ(game_->getGroundHeight(5, 0.5f, 5), 0.5f) << "no level yet";
  ASSERT_NE(enter(), nullptr);
  EXPECT_NEAR(game_->getGroundHeight(5, 0.5f, 5), 0.0f, 0.3f) << "on the square";
  EXPECT_FLOAT_EQ(game_->getGroundHeight(40, 7.0f, 40), 7.0f) << "off the square";
  EXPECT_FLOAT_EQ(game_->getGroundHeight(5, 30.0f, 5), 30.0f) << "far above the mesh";
}

TEST_F(GameMovementTest, TwoFloorsGiveTheNearerHeightAndAPathStaysOnItsIsland) {
  ASSERT_NE(enter(), nullptr);
  auto use = [this](const char* file, const std::vector<orvix::test::NavFloor>& floors) {
    std::ofstream(disk_.path() / file, std::ios::binary) << orvix::test::WriteNavMesh(floors).bytes;
    map_.unload();
    map_.navMeshFile = file;
    map_.load();
    return map_.navMesh() != nullptr;
  };
  ASSERT_TRUE(use("storeys.nav", orvix::test::TwoStoreyFloors()));
  struct HeightCase {
    float probeY;
    float height;
  };
  for (const HeightCase& c : {HeightCase{0.5f, 0.0f}, HeightCase{1.5f, 0.0f},
                              HeightCase{10.5f, 10.0f}, HeightCase{8.5f, 10.0f}}) {
    float y = -99.0f;
    ASSERT_TRUE(game_->navMeshHeight({10, c.probeY, 10}, y)) << c.probeY;
    EXPECT_NEAR(y, c.height, 0.3f) << c.probeY;
  }
  float y = 0;
  EXPECT_FALSE(game_->navMeshHeight({10, 5.0f, 10}, y)) << "between the floors";
  ASSERT_TRUE(use("islands.nav", orvix::test::IslandFloors()));
  const std::vector<Vector3f> path = game_->findPath({5, 0, 5}, {25, 0, 5});
  ASSERT_FALSE(path.empty());
  EXPECT_LE(path.back().x, 10.5f) << "no way over the water between the islands";
}

TEST_F(GameMovementTest, TheUserWalksAPathOverTheMeshAndItsArrivalGoesOutInARelay) {
  CClientCharUser* user = enter();
  ASSERT_NE(user, nullptr);
  connection_.requests.clear();
  // On the mesh: a path is started towards the point.
  EXPECT_EQ(user->moveToPos({20, 0, 10}, true, 5.0f), 1);
  ASSERT_FALSE(user->_vecPath.empty());
  EXPECT_NEAR(user->_vecPath.back().x, 20.0f, 0.5f);
  EXPECT_NEAR(user->_vecPath.back().z, 10.0f, 0.5f);
  EXPECT_EQ(user->_vDestination, user->_vecPath.front());
  // Off the mesh, with no ground below: no way.
  EXPECT_EQ(user->moveToPos({60, 0, 60}, true, 5.0f), 2);
  // The end of the path: 1178, two bytes, sent to be wrapped in a relay.
  // The walk's start was reported first (its ability, 1120 while the
  // scripts give it no kind).
  user->clearPath();
  user->onArriveDest();
  ASSERT_EQ(connection_.requests.size(), 2u);
  ASSERT_EQ(connection_.requests[0].bytes.size(), 30u);
  EXPECT_EQ(connection_.requests[0].bytes[0] | connection_.requests[0].bytes[1] << 8, 1120);
  EXPECT_EQ(connection_.requests[1].bytes, (std::vector<uint8_t>{0x9a, 0x04}));
  EXPECT_TRUE(connection_.requests[1].wrap);
}

// A fall with no collision ground below lands on the entered map's mesh
// (its height at the point less 1.0), through the game object's own mesh
// record; off the mesh, with nothing below, the step is refused. Over two
// floors the fall lands on the upper one.
TEST_F(GameMovementTest, AFallLandsOnTheEnteredMapsMeshWithinTheGroundStep) {
  CClientCharUser* user = enter();
  ASSERT_NE(user, nullptr);
  ASSERT_NE(map_.navMesh(), nullptr);
  std::ofstream(disk_.path() / "storeys.nav", std::ios::binary)
      << orvix::test::WriteNavMesh(orvix::test::TwoStoreyFloors()).bytes;
  struct FallCase {
    const char* name;
    const char* file;
    Vector3f start;
    bool lands;
    float y;  // where it ends
  };
  const FallCase cases[] = {
      {"over the square", "world.nav", {10, 0.5f, 10}, true, -1.0f},
      {"over the square from higher up", "world.nav", {20, 1.5f, 5}, true, -1.0f},
      {"off the square", "world.nav", {40, 0.5f, 40}, false, 0.5f},
      {"over the upper floor", "storeys.nav", {10, 10.5f, 10}, true, 9.0f},
  };
  for (const FallCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (map_.navMeshFile != c.file) {
      map_.unload();
      map_.navMeshFile = c.file;
      map_.load();
      ASSERT_NE(map_.navMesh(), nullptr);
    }
    user->setPosition(c.start);
    user->_bLanded = 0;
    user->_nRegulateDelay = 0;
    user->_bGroundFound = 1;
    user->_pActorMove->setCheckFall(false);
    user->_pActorMove->setJumpInfo(0.0f, Vector3f(0, -40, 0));
    user->update(0.1f, 0, 0);
    EXPECT_NEAR(user->_vPosition.y, c.y, 0.3f);
    EXPECT_NEAR(user->_vPosition.x, c.start.x, 1e-4f);
    EXPECT_EQ(user->_bLanded, 1);
    if (c.lands) {
      EXPECT_EQ(user->_nRegulateDelay, 2);
      EXPECT_EQ(user->_bGroundFound, 0);
    }
  }
}

TEST_F(GameMovementTest, TheCharactersCollideWithTheSpaceAboveTheLevel) {
  EXPECT_EQ(client::characters::charCollisionSpace(), nullptr);
  CClientCharUser* user = enter();
  ASSERT_NE(user, nullptr);
  ASSERT_NE(spaced_.space(), nullptr);
  EXPECT_EQ(client::characters::charCollisionSpace(), spaced_.space());
  // Ground put into the scene's space is what the characters stand on.
  dGeomID ground = dCreateBox(reinterpret_cast<dSpaceID>(spaced_.space()), 40, 1, 40);
  dGeomSetPosition(ground, 10, -0.5, 20);
  float y = -99.0f;
  EXPECT_TRUE(user->testSegment({10, 1, 20}, &y, nullptr, nullptr, 5.0f, false));
  EXPECT_NEAR(y, 0.0f, 1e-4f);
  // The jump probe's sphere is made on its first use.
  Vector3f point, normal;
  EXPECT_TRUE(user->CheckJumpEx(point, normal));
  EXPECT_TRUE(client::characters::charJumpSphereExists());
  dGeomDestroy(ground);
  // The game object going takes the space and the sphere away.
  game_.reset();
  EXPECT_EQ(client::characters::charCollisionSpace(), nullptr);
  EXPECT_FALSE(client::characters::charJumpSphereExists());
}

TEST_F(GameMovementTest, TheCameraTurnsWithTheUserAndTheMapsShowItsHeading) {
  CClientCharUser* user = enter();
  ASSERT_NE(user, nullptr);
  // The camera looks along the offset; a turn of the user turns both.
  game_->m_vCameraOffset = {3.0f, -1.0f, 0.0f};
  Vector3f look;
  ASSERT_TRUE(game_->cameraDirection(look));
  EXPECT_NEAR(look.x, 3.0f / std::sqrt(10.0f), 1e-5f);
  Vector3f facing{1.0f, 0.0f, 0.0f};
  recorder_.calls.clear();
  for (float angle : {0.5f, 1.0f, -2.0f}) {
    facing.Rotate({0, 1, 0}, angle);
    game_->rotateCamera(angle);
    ASSERT_TRUE(game_->cameraDirection(look));
    EXPECT_NEAR(look.x * facing.z - look.z * facing.x, 0.0f, 1e-5f) << angle;
    EXPECT_GT(look.x * facing.x + look.z * facing.z, 0.0f) << angle;
    EXPECT_NEAR(look.y, -1.0f / std::sqrt(10.0f), 1e-5f);
  }
  EXPECT_EQ(recorder_.count("view:camera"), 3u);
  // A turn that is not a number leaves the camera where it is.
  const Vector3f before = game_->m_vCameraOffset;
  game_->rotateCamera(NAN);
  EXPECT_EQ(game_->m_vCameraOffset, before);
  // The world map's sign follows the user's heading in the world.
  recorder_.calls.clear();
  user->SetDir({0, 0, 1});
  EXPECT_EQ(recorder_.count("CDlgMap:setUserDirAngle"), 1u);
  float x = 0, z = 0;
  unpackFloatPair(packFloatPair(0.25f, -3.5f), x, z);
  EXPECT_EQ(x, 0.25f);
  EXPECT_EQ(z, -3.5f);
}

}  // namespace
}  // namespace cvgame::world::test
