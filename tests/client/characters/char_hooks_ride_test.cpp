// Riding on a mount node: seating the model on the mount's bone "mount"
// and taking it off again return the node tree to where it was, the same
// ride flag again changes nothing, and the action cycles start again with
// the rider's ids raised by 100 while it rides.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "kind_points_fixture.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/ntransform.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using orvix::engine::Character;
using orvix::engine::Node;
using orvix::engine::Ntransform;
using orvix::utils::AutoRef;

class CharHooksRideTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    rider_ = std::make_unique<CClientCharBase>(0);
    rider_->_transform = AutoRef<Ntransform>(q5Kernel_CreateObject("Ntransform", nullptr));
    rider_->_modelNode = AutoRef<Ntransform>(q5Kernel_CreateObject("Ntransform", nullptr));
    mount_ = AutoRef<Character>(q5Kernel_CreateObject("ActorTestFigure", nullptr));
    ASSERT_TRUE(rider_->_transform && rider_->_modelNode && mount_);
    rider_->_mountNode = AutoRef<Node>(mount_.get());
    ASSERT_TRUE(rider_->_transform->append(AutoRef<Node>(rider_->_modelNode.get())));
    rider_->_bUseMountNode = 0;
  }
  void TearDown() override {
    rider_->_model = nullptr;
    rider_->_mountNode = nullptr;
    rider_->_modelNode = nullptr;
    rider_->_transform = nullptr;
    mount_ = nullptr;
    rider_.reset();
    KindTest::TearDown();
  }
  std::vector<Node*> shown() const {
    std::vector<Node*> out;
    for (const auto& child : rider_->_transform->children()) out.push_back(child.get());
    return out;
  }
  Node* modelNode() const { return rider_->_modelNode.get(); }

  // Made after the character classes are registered.
  std::unique_ptr<CClientCharBase> rider_;
  AutoRef<Character> mount_;
};

TEST_F(CharHooksRideTest, RidingAndGettingOffReturnTheTreeToItsFirstState) {
  const std::vector<Node*> first = shown();
  ASSERT_EQ(first, std::vector<Node*>{modelNode()});
  // The flag already held: nothing.
  rider_->MountPetRide(false);
  EXPECT_EQ(shown(), first);
  EXPECT_EQ(mount_->boneBinds().pendingCount(), 0u);
  // Riding: the mount hangs under the transform and the model waits to be
  // carried on the mount's bone.
  rider_->MountPetRide(true);
  EXPECT_EQ(rider_->_bUseMountNode, 1);
  EXPECT_EQ(shown(), std::vector<Node*>{mount_.get()});
  EXPECT_EQ(mount_->boneBinds().pendingCount(), 1u);
  rider_->MountPetRide(true);
  EXPECT_EQ(mount_->boneBinds().pendingCount(), 1u);
  // Getting off: the detachment follows the attachment and the tree is
  // the first one again.
  rider_->MountPetRide(false);
  EXPECT_EQ(rider_->_bUseMountNode, 0);
  EXPECT_EQ(shown(), first);
  EXPECT_EQ(mount_->boneBinds().pendingCount(), 2u);
}

TEST_F(CharHooksRideTest, WithoutATreeOnlyTheFlagIsStored) {
  AutoRef<Node> mount = rider_->_mountNode;
  rider_->_mountNode = nullptr;
  rider_->MountPetRide(true);
  EXPECT_EQ(rider_->_bUseMountNode, 1);
  EXPECT_EQ(shown(), std::vector<Node*>{modelNode()});
  rider_->_mountNode = mount;
  rider_->_transform = nullptr;
  rider_->MountPetRide(false);
  EXPECT_EQ(rider_->_bUseMountNode, 0);
  EXPECT_EQ(mount_->boneBinds().pendingCount(), 0u);
}

TEST_F(CharHooksRideTest, TheRidersActionsAreRaisedBy100WhileItRides) {
  client::characters::CharModelConfig mountLook;
  rider_->_model = AutoRef<Character>(q5Kernel_CreateObject("ActorTestFigure", nullptr));
  rider_->_pMountModelConfig = &mountLook;
  rider_->_nCurAction = 5;
  rider_->_nNextAction = 3;
  rider_->MountPetRide(true);
  EXPECT_EQ(rider_->_nCurAction, 105);
  EXPECT_EQ(rider_->_nMountActionB, 5);
  EXPECT_EQ(rider_->_nMountActionA, -1);
  EXPECT_EQ(rider_->_nNextAction, -1);
  rider_->_bModelFlag = 0;
  rider_->_fModelRefreshTime = 0.0f;
  rider_->MountPetRide(false);
  EXPECT_EQ(rider_->_nCurAction, 5);
  EXPECT_FLOAT_EQ(rider_->_fModelRefreshTime, 0.4f);
  // On foot the model asks for its refresh (the metrics taken after the
  // ride clear the flag again).
  rider_->_bModelFlag = 0;
  rider_->refreshRideAction();
  EXPECT_EQ(rider_->_nCurAction, 5);
  EXPECT_EQ(rider_->_bModelFlag, 1);
  // Without a model nothing restarts.
  rider_->_model = nullptr;
  rider_->_nCurAction = 7;
  rider_->_bUseMountNode = 1;
  rider_->refreshRideAction();
  EXPECT_EQ(rider_->_nCurAction, 7);
  rider_->_pMountModelConfig = nullptr;
}

// The looping actions queued on a model, as "id" each, in queue order.
std::vector<int32_t> queuedCycles(const Character& model) {
  std::vector<int32_t> ids;
  for (const auto& request : model.queuedRequests())
    if (request.isCycle) ids.push_back(request.id);
  return ids;
}

// Action 5 riding: the rider plays 105 and the mount 5; on foot again the
// rider plays 5 and the mount nothing more.
TEST_F(CharHooksRideTest, TheRiderPlaysTheRidingActionAndTheMountTheBaseOne) {
  client::characters::CharModelConfig mountLook;
  rider_->_model = AutoRef<Character>(q5Kernel_CreateObject("ActorTestFigure", nullptr));
  rider_->_pMountModelConfig = &mountLook;
  rider_->_bUseMountNode = 1;
  rider_->_nCurAction = 5;
  rider_->refreshRideAction();
  EXPECT_EQ(queuedCycles(*rider_->_model), std::vector<int32_t>{105});
  EXPECT_EQ(queuedCycles(*mount_), std::vector<int32_t>{5});
  // Getting off: the riding cycle is cleared and the base one plays.
  rider_->_bUseMountNode = 0;
  rider_->refreshRideAction();
  EXPECT_EQ(queuedCycles(*rider_->_model), std::vector<int32_t>{5});
  EXPECT_EQ(queuedCycles(*mount_), std::vector<int32_t>{5});
  EXPECT_EQ(rider_->_nCurAction, 5);
  rider_->_pMountModelConfig = nullptr;
}

TEST_F(CharHooksRideTest, UnMountLetsTheMountGoAndKeepsTheFlag) {
  rider_->MountPetRide(true);
  ASSERT_EQ(shown(), std::vector<Node*>{mount_.get()});
  rider_->unMount();
  EXPECT_EQ(rider_->_mountNode, nullptr);
  EXPECT_EQ(rider_->_bUseMountNode, 1);
  EXPECT_EQ(shown(), std::vector<Node*>{modelNode()});
  EXPECT_EQ(mount_->boneBinds().pendingCount(), 2u);
  // Without a mount: nothing.
  rider_->unMount();
  EXPECT_EQ(shown(), std::vector<Node*>{modelNode()});
}

}  // namespace
}  // namespace cvchars::test
