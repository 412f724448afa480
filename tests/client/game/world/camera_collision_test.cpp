// The game-view camera against a collision scene in the level's own space
// (ground, a wall behind the camera, water and pass-camera boxes): the
// camera pulled in front of a wall, passing what lets it through, kept
// above water, at most nine pulls; the user faded and hidden as the camera
// comes near; the view's ground height by its ray; the box test.
#include <gtest/gtest.h>

#include <ode/ode.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "client/game/world/box_overlap.h"
#include "client/scripts/script_values.h"
#include "game_fixture.h"
#include "orvix/engine/collide_property.h"
#include "orvix/engine/collision_library.h"

namespace cvgame::world::test {
namespace {

using orvix::math::Vector3f;

// A geometry's flags, counting how often a query asked for them.
class CountedProperty : public orvix::engine::CollideProperty {
 public:
  explicit CountedProperty(uint32_t flags) : flags_(flags) {}
  uint32_t getCollideMask(const Vector3f&) const override {
    ++asked;
    return flags_;
  }
  orvix::engine::Node* getOwnerNode() const override { return nullptr; }
  mutable int asked = 0;

 private:
  uint32_t flags_;
};

class CameraCollisionTest : public HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    orvix::engine::startCollisionLibrary();
    ASSERT_TRUE(game_->createLevelNodes());
    game_->m_lpNodeLevel->createODESpace();
    space_ = static_cast<dSpaceID>(game_->m_lpNodeLevel->getCollisionSpace()->space);
    ASSERT_NE(space_, nullptr);
  }
  void TearDown() override {
    game_.reset();  // its level's space takes the geometries with it
    for (dTriMeshDataID data : meshes_) dGeomTriMeshDataDestroy(data);
    HeadlessGameTest::TearDown();
  }
  // A box by centre and full sizes with the flags.
  CountedProperty& box(Vector3f centre, Vector3f size, uint32_t flags = 0x40) {
    dGeomID geom = dCreateBox(space_, size.x, size.y, size.z);
    dGeomSetPosition(geom, centre.x, centre.y, centre.z);
    return attach(geom, flags);
  }
  // A wall across the z axis at z made of two triangles whose faces look
  // towards -z (away from a target at z = 0).
  CountedProperty& backWall(float z, uint32_t flags = 0x40) {
    auto& v = vertices_.emplace_back(std::make_unique<float[]>(12));
    const float corners[12] = {-20, -20, z, 20, -20, z, 20, 20, z, -20, 20, z};
    std::copy(corners, corners + 12, v.get());
    auto& i = indices_.emplace_back(std::make_unique<dTriIndex[]>(6));
    // Wound so that the faces' normals point to -z.
    const dTriIndex order[6] = {0, 2, 1, 0, 3, 2};
    std::copy(order, order + 6, i.get());
    dTriMeshDataID data = dGeomTriMeshDataCreate();
    dGeomTriMeshDataBuildSingle(data, v.get(), 3 * sizeof(float), 4, i.get(), 6,
                                3 * sizeof(dTriIndex));
    meshes_.push_back(data);
    return attach(dCreateTriMesh(space_, data, nullptr, nullptr, nullptr), flags);
  }
  CountedProperty& attach(dGeomID geom, uint32_t flags) {
    last_ = geom;
    properties_.push_back(std::make_unique<CountedProperty>(flags));
    dGeomSetData(geom, properties_.back().get());
    return *properties_.back();
  }
  Vector3f collided(Vector3f camera) {
    game_->collideCamera(target_, camera);
    return camera;
  }

  dSpaceID space_ = nullptr;
  dGeomID last_ = nullptr;  // the geometry made last
  Vector3f target_{0.0f, 1.5f, 0.0f};
  std::vector<std::unique_ptr<CountedProperty>> properties_;
  std::vector<dTriMeshDataID> meshes_;
  std::vector<std::unique_ptr<float[]>> vertices_;
  std::vector<std::unique_ptr<dTriIndex[]>> indices_;
};

// (what stands between the target and the camera at z = -8) -> where the
// camera ends.
TEST_F(CameraCollisionTest, TheCameraIsPulledInFrontOfWallsButPassesWhatLetsItThrough) {
  box({0, -0.5f, 0}, {100, 1, 100});  // the ground, below every ray
  const struct {
    const char* scene;
    uint32_t flags;
    float z;  // where the camera ends
  } cases[] = {{"nothing", 0, -8.0f},
               {"a wall", 0x40, -3.85f},
               {"a pass-camera wall", orvix::engine::COLLIDE_PASS_CAMERA, -8.0f},
               {"an air wall", orvix::engine::COLLIDE_AIR_WALL, -8.0f},
               {"an air wall with a surface", orvix::engine::COLLIDE_AIR_WALL | 0x60, -8.0f}};
  for (const auto& c : cases) {
    dGeomID wall = nullptr;
    if (c.flags != 0) {
      box({0, 1.5f, -4.0f}, {20, 20, 0.1f}, c.flags);
      wall = last_;
    }
    const Vector3f camera = collided({0, 1.5f, -8});
    EXPECT_NEAR(camera.z, c.z, 1e-4f) << c.scene;
    EXPECT_NEAR(camera.x, 0.0f, 1e-4f) << c.scene;
    EXPECT_NEAR(camera.y, 1.5f, 1e-4f) << c.scene;
    if (wall != nullptr) dGeomDestroy(wall);
  }
}

// Water lets the camera through but keeps it 0.55 above its surface.
TEST_F(CameraCollisionTest, WaterIsAFloorTheCameraStaysAbove) {
  box({0, 0.5f, -15}, {10, 1, 28}, orvix::engine::COLLIDE_WATER);  // its surface at y = 1
  target_ = {0, 5, 0};
  const Vector3f camera = collided({0, 0.5f, -8});
  EXPECT_NEAR(camera.y, 1.55f, 1e-4f);
  EXPECT_NEAR(camera.z, -8.0f, 1e-4f);
}

// A wall that sends the camera back behind itself would pull it forever:
// the ninth pull ends the search, and a plain wall takes one.
TEST_F(CameraCollisionTest, TheCameraIsPulledAtMostNineTimes) {
  CountedProperty& back = backWall(-4.0f);
  collided({0, 1.5f, -8});
  EXPECT_EQ(back.asked, 9);
  back.asked = 0;
  dGeomDestroy(last_);
  CountedProperty& plain = box({0, 1.5f, -4.0f}, {20, 20, 0.1f});
  collided({0, 1.5f, -8});
  EXPECT_EQ(plain.asked, 1);
  EXPECT_EQ(back.asked, 0);
}

// (camera distance) -> the user's alpha (nearest sight 1.5, fade 1.5) and
// visibility; a camera on its target stays there without a NaN.
TEST_F(CameraCollisionTest, TheUserFadesAndHidesAsTheCameraComesNear) {
  auto* user = new NotedUser(recorder_, "me", bxMPID{1, 1});
  game_->setUser(user);
  const struct {
    float distance;
    float alpha;
    bool visible;
  } cases[] = {{8.0f, 1.0f, true},  {2.25f, 0.5f, true},         {1.5f, 0.0f, false},
               {1.0f, 0.0f, false}, {2.9f, 14.0f / 15.0f, true}, {0.0f, 0.0f, false}};
  for (const auto& c : cases) {
    const Vector3f camera = collided({0, 1.5f, -c.distance});
    EXPECT_NEAR(camera.z, -c.distance, 1e-5f) << c.distance;
    EXPECT_NEAR(game_->m_fUserCameraAlpha, c.alpha, 1e-5f) << c.distance;
    EXPECT_NEAR(user->_fOpacity, c.alpha, 1e-5f) << c.distance;
    EXPECT_EQ(user->_bVisible != 0, c.visible) << c.distance;
    EXPECT_FALSE(std::isnan(camera.x) || std::isnan(camera.y) || std::isnan(camera.z));
  }
}

// A fade length of no size switches the user at the nearest sight: alpha
// 0 up to it, 1 beyond, never a NaN.
TEST_F(CameraCollisionTest, AFadeLengthOfNoSizeSwitchesTheUserAtTheNearestSight) {
  auto* user = new NotedUser(recorder_, "me", bxMPID{1, 1});
  game_->setUser(user);
  client::scripts::ScriptConfigValues& config = client::scripts::scriptConfigValues();
  const client::scripts::ScriptConfigValues kept = config;
  struct Restore {
    client::scripts::ScriptConfigValues& config;
    const client::scripts::ScriptConfigValues& kept;
    ~Restore() { config = kept; }
  } restore{config, kept};
  for (float fade : {0.0f, -2.0f}) {
    config.sightAlphaLength = fade;
    const struct {
      float distance;
      float alpha;
    } cases[] = {{1.0f, 0.0f}, {1.5f, 0.0f}, {1.6f, 1.0f}, {9.0f, 1.0f}, {1.2f, 0.0f}};
    for (const auto& c : cases) {
      collided({0, 1.5f, -c.distance});
      EXPECT_EQ(game_->m_fUserCameraAlpha, c.alpha) << fade << " " << c.distance;
      EXPECT_EQ(user->_bVisible != 0, c.alpha > 0.5f) << fade << " " << c.distance;
    }
  }
}

// The view's ground: a ray from 0.5 above the point 10 down; water left
// out; the nearest contact at or below the point, else the nearest above;
// none gives the lowest float.
TEST_F(CameraCollisionTest, TheViewsGroundHeightTakesTheRaysContacts) {
  box({0, -0.5f, 0}, {20, 1, 20});                                    // ground, top 0
  box({0, 0.25f, 30}, {20, 0.5f, 20}, orvix::engine::COLLIDE_WATER);  // water, top 0.5
  box({0, -0.5f, 30}, {20, 1, 20});                                   // under the water
  box({60, 2.2f, 0}, {20, 0.2f, 20});                                 // a slab, top 2.3
  box({60, -0.5f, 0}, {20, 1, 20});                                   // ground under it
  box({100, 2.2f, 0}, {20, 0.2f, 20});                                // a slab alone
  const struct {
    Vector3f at;
    float height;
  } cases[] = {{{0, 1, 0}, 0.0f},
               {{0, 0, 0}, 0.0f},
               {{0, 1, 30}, 0.0f},
               {{60, 2, 0}, 0.0f},
               {{100, 2, 0}, 2.3f},
               {{0, 12, 0}, -3.4028235e+38f},
               {{300, 1, 0}, -3.4028235e+38f}};
  for (const auto& c : cases)
    EXPECT_NEAR(game_->effectGroundHeight(c.at.x, c.at.y, c.at.z), c.height, 1e-4f)
        << c.at.x << " " << c.at.y << " " << c.at.z;
  EXPECT_EQ(game_->effectGroundHeight(300, 1, 0), -std::numeric_limits<float>::max());
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(game_->effectGroundHeight(nan, 1, 0), -std::numeric_limits<float>::max());
  auto* user = new NotedUser(recorder_, "me", bxMPID{1, 1});
  game_->setUser(user);
  Vector3f camera{nan, 1.5f, -8};
  game_->collideCamera(target_, camera);  // nothing to cast, no crash
  EXPECT_TRUE(std::isnan(camera.x));
  EXPECT_EQ(game_->m_fUserCameraAlpha, 1.0f) << "no fade from a camera nowhere";
  EXPECT_EQ(user->_fOpacity, 1.0f);
}

// The view transform's eye (view mode 0) goes through the collision
// unless the camera is held.
TEST_F(CameraCollisionTest, TheViewTransformsEyeIsPulledUnlessTheCameraIsHeld) {
  auto* user = new NotedUser(recorder_, "me", bxMPID{1, 1});
  game_->setUser(user);
  user->_vPosition = {0, 0, 0};
  game_->m_vCameraOffset = {0, 0, 8};  // the eye 8 behind the target along -z
  box({0, 1.5f, -4.0f}, {20, 20, 0.1f});
  game_->updateViewTransform();
  EXPECT_NEAR(view_.eye_.z, -3.85f, 1e-4f);
  EXPECT_NEAR(view_.target_.y, 1.5f, 1e-5f);
  game_->m_bCameraHold = 1;
  game_->updateViewTransform();
  EXPECT_NEAR(view_.eye_.z, -8.0f, 1e-4f);
}

// (facing, keep length) -> the camera offset: turned to the facing with
// its height and horizontal length kept; without keeping, the facing at
// the offset's length first.
TEST_F(CameraCollisionTest, TheCameraTurnsBehindTheUser) {
  auto* user = new NotedUser(recorder_, "me", bxMPID{1, 1});
  game_->setUser(user);
  const struct {
    Vector3f facing;
    bool keep;
    Vector3f offset;
  } cases[] = {{{1, 0, 0}, true, {5, -3, 0}},
               {{0, 0, -2}, true, {0, -3, -5}},
               {{0, 0.6f, 0.8f}, false, {0, 0.6f * std::sqrt(34.0f), 0.8f * std::sqrt(34.0f)}},
               {{0, 1, 0}, true, {3, -3, 4}}};  // no horizontal facing: unchanged
  for (const auto& c : cases) {
    game_->m_vCameraOffset = {3, -3, 4};
    user->_vDirection = c.facing;
    game_->alignCameraToUser(c.keep);
    EXPECT_NEAR(game_->m_vCameraOffset.x, c.offset.x, 1e-4f) << c.facing.z;
    EXPECT_NEAR(game_->m_vCameraOffset.y, c.offset.y, 1e-4f) << c.facing.z;
    EXPECT_NEAR(game_->m_vCameraOffset.z, c.offset.z, 1e-4f) << c.facing.z;
  }
}

// A seat whose record names no bone.
class EyelessSeat : public client::characters::VehicleSeat {
 public:
  bool isDriver() const override { return false; }
};
class SeatedVehicle : public NotedChar {
 public:
  using NotedChar::NotedChar;
  client::characters::VehicleSeat* getSeat(uint8_t) override { return &seat; }
  EyelessSeat seat;
};

// The first-person eye stays where it was without a bone to follow; a seat
// that names none says so.
TEST_F(CameraCollisionTest, TheFirstPersonEyeNeedsABone) {
  auto* user = new NotedUser(recorder_, "me", bxMPID{1, 1});
  game_->setUser(user);
  Vector3f eye{1, 2, 3};
  game_->calculateCameraFPV(eye);
  EXPECT_EQ(eye, Vector3f(1, 2, 3)) << "no model";
  auto* cart = new SeatedVehicle(recorder_, "cart", bxMPID{30, 8});
  game_->addVehicle(cart);
  user->_mpidVehicle = cart->MPID;
  user->_cSeatPos = 0;
  log_.clear();
  game_->calculateCameraFPV(eye);
  EXPECT_EQ(eye, Vector3f(1, 2, 3));
  EXPECT_EQ(logged("[CGame::calculateCameraFPV]: seat info incorrect! \r\n"), 1u);
}

// (boxes) -> 1 apart (touching counts as apart, along x, y or z), 2
// overlapping.
TEST(BoxOverlapTest, TouchingBoxesAreApart) {
  const struct {
    const char* name;
    float centreB[3];
    float halfB[3];
    int32_t result;
  } cases[] = {{"inside", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 2},
               {"overlapping", {1.5f, 0, 0}, {1, 1, 1}, 2},
               {"touching x", {2, 0, 0}, {1, 1, 1}, 1},
               {"touching below", {0, -2, 0}, {1, 1, 1}, 1},
               {"apart z", {0, 0, -5}, {1, 1, 1}, 1},
               {"overlapping xy, apart z", {0.5f, 0.5f, 2.5f}, {1, 1, 1}, 1}};
  const float centreA[3] = {0, 0, 0};
  const float halfA[3] = {1, 1, 1};
  for (const auto& c : cases)
    EXPECT_EQ(testBoxOverlap(centreA, halfA, c.centreB, c.halfB), c.result) << c.name;
}

// The characters' boxes come from their figures; characters without one
// add nothing.
TEST_F(CameraCollisionTest, CharactersWithoutFiguresAddNoBoxes) {
  addPlayer("ann", 5);
  addChar("wolf", 6, &CGame::addNPC);
  addChar("cart", 7, &CGame::addVehicle);
  std::vector<std::array<float, 6>> boxes;
  game_->collectPlayerBounds(boxes);
  game_->collectNPCBounds(boxes);
  game_->collectVehicleBounds(boxes);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace cvgame::world::test
