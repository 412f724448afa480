// The ground under the mouse: the first contact of the pointer ray in the
// level's collision space that is no pass-camera, water or air-wall
// surface and faces the ray; nothing without one, without a space, or for
// a ray of no length.
#include <gtest/gtest.h>
#include <ode/ode.h>

#include <memory>
#include <string>
#include <vector>

#include "client/shell/pointer_ray_wiring.h"
#include "orvix/engine/collide_property.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/group.h"
#include "orvix/kernel/kernel_server.h"
#include "support/scene_test_nodes.h"

namespace client::shell {
namespace {

using orvix::math::Vector3f;

class MaskProperty : public orvix::engine::CollideProperty {
 public:
  explicit MaskProperty(uint32_t mask) : mask_(mask) {}
  uint32_t getCollideMask(const Vector3f&) const override { return mask_; }
  orvix::engine::Node* getOwnerNode() const override { return nullptr; }

 private:
  uint32_t mask_;
};

// A level group with its own collision space; boxes 2 wide and 1 high
// stacked on the y axis, each with its mask.
class PointerRayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A test before may have shut the kernel down, and its classes with it.
    q5Kernel_GetKernelServer()->Initialize();
    orvix::test::registerSceneTestClasses();
    orvix::engine::registerEngineObjectTypes();
    ASSERT_TRUE(orvix::engine::startCollisionLibrary());
    orvix::kernel::AutorefObject made = q5Kernel_CreateObject("Group", "test::pointerLevel");
    level_ =
        orvix::utils::AutoRef<orvix::engine::Node>(dynamic_cast<orvix::engine::Node*>(made.get()));
    ASSERT_NE(level_.get(), nullptr);
    level_->createODESpace();
  }
  void TearDown() override {
    for (dGeomID box : boxes_) dGeomDestroy(box);
    level_.reset();
  }
  // A box whose top face is at top.
  void addBox(float top, uint32_t mask) {
    properties_.push_back(std::make_unique<MaskProperty>(mask));
    auto space = static_cast<dSpaceID>(level_->getCollisionSpace()->space);
    dGeomID box = dCreateBox(space, 2, 1, 2);
    dGeomSetPosition(box, 0, top - 0.5f, 0);
    dGeomSetData(box, properties_.back().get());
    boxes_.push_back(box);
  }
  bool ground(const Vector3f& origin, const Vector3f& direction, float length) {
    return GroundAlongRay(level_.get(), origin, direction, length, hit_, distance_);
  }

  orvix::utils::AutoRef<orvix::engine::Node> level_;
  std::vector<std::unique_ptr<MaskProperty>> properties_;
  std::vector<dGeomID> boxes_;
  Vector3f hit_;
  float distance_ = -1.0f;
};

TEST_F(PointerRayTest, TheFirstGroundContactFacingTheRayIsTheGround) {
  addBox(0.0f, orvix::engine::COLLIDE_SKIN_GRASS);   // the ground
  addBox(3.0f, orvix::engine::COLLIDE_WATER);        // water above it
  addBox(5.0f, orvix::engine::COLLIDE_PASS_CAMERA);  // a roof the camera sees through
  addBox(7.0f, orvix::engine::COLLIDE_AIR_WALL);     // an air wall
  ASSERT_TRUE(ground({0, 10, 0}, {0, -1, 0}, 100));
  EXPECT_NEAR(hit_.y, 0.0f, 1e-4f);
  EXPECT_NEAR(distance_, 10.0f, 1e-4f);
  // From below, the ground's lower face faces the ray and is met first.
  ASSERT_TRUE(ground({0, -5, 0}, {0, 1, 0}, 100));
  EXPECT_NEAR(hit_.y, -1.0f, 1e-4f);
  // A ray that ends above the ground finds none.
  EXPECT_FALSE(ground({0, 10, 0}, {0, -1, 0}, 9));
}

// A wall behind the camera is not met; the ground in front is.
TEST_F(PointerRayTest, AWallBehindTheCameraIsNotMet) {
  addBox(0.0f, orvix::engine::COLLIDE_SKIN_GRASS);
  addBox(12.0f, orvix::engine::COLLIDE_SKIN_STONE);  // from 11 to 12, behind the camera
  ASSERT_TRUE(ground({0, 10, 0}, {0, -1, 0}, 100));
  EXPECT_NEAR(hit_.y, 0.0f, 1e-4f);
  EXPECT_NEAR(distance_, 10.0f, 1e-4f);
}

TEST_F(PointerRayTest, OnlySurfacesThatAreNoGroundGiveNothing) {
  addBox(3.0f, orvix::engine::COLLIDE_WATER);
  addBox(5.0f, orvix::engine::COLLIDE_PASS_CAMERA | orvix::engine::COLLIDE_SKIN_STONE);
  EXPECT_FALSE(ground({0, 10, 0}, {0, -1, 0}, 100));
  EXPECT_FALSE(ground({0, 10, 0}, {0, -1, 0}, 0));
  EXPECT_FALSE(GroundAlongRay(nullptr, {0, 10, 0}, {0, -1, 0}, 100, hit_, distance_));
}

}  // namespace
}  // namespace client::shell
