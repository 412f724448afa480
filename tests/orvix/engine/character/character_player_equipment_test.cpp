// The avatar's equipment: weapons moving between hand and carrying bones
// with the stance, double, claw and magic-ball weapons, the battle action
// group, action-group switches with cycle re-keying, the back piece, the
// shoulders, the offhand effect, holder scales and forwarding of actions
// to animated equipment.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "avatar_world.h"
#include "cal3d/model.h"
#include "orvix/engine/character/character_player.h"

namespace orvix::test {
namespace {

using namespace orvix::engine;
using Hand = CharacterPlayer::Hand;

// Stance and equipment are set through named integer values. Holders are looked at after step(),
// while the action group already follows "InBattle" as soon as it is set.
class AvatarEquipment : public AvatarWorld {
 protected:
  std::string rightBone() { return boneOf(avatar_->weaponHolder(Hand::kRight)); }
  std::string leftBone() { return boneOf(avatar_->weaponHolder(Hand::kLeft)); }
  // The first child of a holder.
  static Node* firstChild(Ntransform* holder) {
    // Null both for a missing holder and for one without children, so a test can pass a holder on
    // without checking it first.
    return holder != nullptr && !holder->children().empty() ? holder->children()[0].get() : nullptr;
  }
};

TEST_F(AvatarEquipment, StanceMovesWeaponsBetweenCarryingAndHandBones) {
  struct Case {
    int32_t weapon;
    const char* peace;
    const char* battle;
  };
  const Case cases[] = {
      {1, "weapon_back", "weapon"},
      {2, "weapon_waist", "weapon"},
      {4, "", "weapon"},  // pack 2: carried at no bone, so not shown in peace
      {5, "magicball", "magicball"},
  };
  // Each weapon gets an avatar of its own and goes from peace to battle and back, so the return to
  // the carrying bone is checked too. The magic ball has the same bone in both states.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    makeAvatar("/fig/avatar_cv.xml", {{"Weapon", c.weapon}});
    EXPECT_EQ(rightBone(), c.peace);
    setInt("InBattle", 1);
    step();
    EXPECT_EQ(rightBone(), c.battle);
    setInt("InBattle", 0);
    step();
    EXPECT_EQ(rightBone(), c.peace);
  }
}

TEST_F(AvatarEquipment, BattleSwitchesTheActionGroupOnStanceCores) {
  makeAvatar("/fig/avatar_cv.xml", {{"Weapon", 1}});
  EXPECT_EQ(avatar_->currentActionGroup(), 0);
  setInt("InBattle", 1);
  EXPECT_EQ(getInt("InBattle"), 1);
  EXPECT_EQ(avatar_->currentActionGroup(), 2) << "the weapon's group";
  setInt("InBattle", 0);
  EXPECT_EQ(avatar_->currentActionGroup(), 0);

  // A weapon of group 0 attached in battle makes the battle group -1.
  setInt("InBattle", 1);
  // Set while still in battle, so the change of the battle group shows at once in the current
  // group as well.
  setInt("Weapon", 2);
  step();
  EXPECT_EQ(avatar_->battleActionGroup(), -1);
  EXPECT_EQ(avatar_->currentActionGroup(), -1);
  // A left weapon beside a right one without the double flag: -1 as well.
  setInt("Weapon", 1);
  step();
  EXPECT_EQ(avatar_->battleActionGroup(), 2);
  // Weapon 1 on the right alone gives group 2. Adding a left weapon that does not belong to a pair
  // takes the group back to -1, although the right one is unchanged.
  setInt("WeaponLeft", 2);
  step();
  EXPECT_EQ(avatar_->battleActionGroup(), -1);
  EXPECT_EQ(leftBone(), "weapon_l");
}

// Without stance the battle flag moves nothing: weapon and offhand start on the hand bones and
// group 2 is current before "InBattle" is ever set.
TEST_F(AvatarEquipment, CoresWithoutStanceKeepWeaponsInHand) {
  makeAvatar("/fig/avatar.xml", {{"Weapon", 1}, {"Offhand", 1}});
  EXPECT_EQ(rightBone(), "weapon") << "in hand from the start";
  EXPECT_EQ(boneOf(avatar_->offhandHolder()), "offhand");
  EXPECT_EQ(avatar_->currentActionGroup(), 2) << "always the battle group";
  setInt("InBattle", 1);
  step();
  EXPECT_EQ(getInt("InBattle"), 1);
  EXPECT_EQ(rightBone(), "weapon");
  EXPECT_EQ(avatar_->currentActionGroup(), 2) << "only the flag changes";
  // A magic ball still moves to its own bone.
  setInt("Weapon", 5);
  step();
  EXPECT_EQ(rightBone(), "magicball");
}

// A change of the battle state walks both weapon holders with the new
// state, on stance cores and on the others alike; the same state again, or
// no walk filled, walks nothing.
std::vector<std::pair<Node*, bool>>& walked() {
  // The walk captures nothing, so its calls need a place it can reach by name. The list outlives a
  // single avatar and has to be cleared before each use.
  static std::vector<std::pair<Node*, bool>> calls;
  return calls;
}

TEST_F(AvatarEquipment, ABattleChangeWalksBothWeaponHoldersWithTheNewState) {
  CharacterPlayer::setBattleModeWalk(
      [](Node* node, bool inBattle) { walked().emplace_back(node, inBattle); });
  for (const char* core : {"/fig/avatar_cv.xml", "/fig/avatar.xml"}) {
    SCOPED_TRACE(core);
    walked().clear();
    // Weapon 3 is a double weapon, so both hands have a holder to walk.
    makeAvatar(core, {{"Weapon", 3}});
    Node* right = avatar_->weaponHolder(Hand::kRight);
    Node* left = avatar_->weaponHolder(Hand::kLeft);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    setInt("InBattle", 1);
    // The repeated 1 is no change and must add nothing. Three settings therefore give two walks of
    // two holders each, right before left.
    setInt("InBattle", 1);
    setInt("InBattle", 0);
    const std::vector<std::pair<Node*, bool>> expected = {
        {right, true}, {left, true}, {right, false}, {left, false}};
    EXPECT_EQ(walked(), expected);
  }
  // Taking the walk out also keeps it from running in later tests. The last avatar was left in
  // peace, so the 1 below is a real change and the empty list comes from the missing walk.
  CharacterPlayer::setBattleModeWalk(nullptr);
  walked().clear();
  setInt("InBattle", 1);
  EXPECT_TRUE(walked().empty());
}

TEST_F(AvatarEquipment, DoubleWeaponsFillTheLeftHandAndClawsTurnItsBones) {
  makeAvatar("/fig/avatar_cv.xml", {{"Weapon", 3}});
  // The double weapon fills the left value by itself, with the same number 3. Changing the right
  // weapon to a single one sets the left back to -1, which stands for no weapon.
  EXPECT_EQ(getInt("WeaponLeft"), 3);
  EXPECT_EQ(leftBone(), "weapon_l_waist");
  ASSERT_NE(firstChild(avatar_->weaponHolder(Hand::kLeft)), nullptr);
  setInt("Weapon", 2);
  step();
  EXPECT_EQ(getInt("WeaponLeft"), -1) << "the pair's left half goes";
  EXPECT_EQ(firstChild(avatar_->weaponHolder(Hand::kLeft)), nullptr);

  // Weapon 4 is a claw: in the left hand it turns "weapon_l" by 3.1416 about x and "weapon_back"
  // by 3.89 about z. Putting weapon 2 in its place must take the turn of "weapon_l" back.
  setInt("WeaponLeft", 4);
  step();
  float x = 0, y = 0, z = 0;
  ASSERT_TRUE(avatar_->getBoneRotation("weapon_l", x, y, z));
  EXPECT_FLOAT_EQ(x, 3.1416f);
  ASSERT_TRUE(avatar_->getBoneRotation("weapon_back", x, y, z));
  EXPECT_FLOAT_EQ(z, 3.89f);
  setInt("WeaponLeft", 2);
  step();
  EXPECT_FALSE(avatar_->getBoneRotation("weapon_l", x, y, z))
      << "no claw: the turn is undone (an identity turn is no pose)";
}

// A cycle is bound to an action record of one group. On a switch the same id is looked up in the
// new group, and the cycle restarts only if the record found there plays another animation.
TEST_F(AvatarEquipment, GroupSwitchRestartsOnlyCyclesWhoseAnimationDiffers) {
  makeAvatar("/fig/avatar_cv.xml", {{"Weapon", 1}});
  for (int32_t id : {1, 4, 5}) avatar_->doCycle(id, 0.5f, 0.0f, 0);
  step();
  CoreCharacterPlayer* core = avatar_->playerCore();
  // Active cycles are listed by id and pending ones by record. The two helpers give the record for
  // an id in either list, or null.
  auto recordOf = [&](int32_t id) -> Action* {
    for (const auto& [key, cycle] : avatar_->playback().activeCycles())
      if (key == id) return cycle.record;
    return nullptr;
  };
  auto pendingOf = [&](int32_t id) -> Action* {
    for (const auto& [record, values] : avatar_->playback().pendingCycles())
      if (record->id == id) return record;
    return nullptr;
  };
  ASSERT_EQ(recordOf(4), core->getAction(0, 4));
  Action* same = recordOf(1);
  ASSERT_EQ(same, core->getAction(0, 1));
  ASSERT_EQ(pendingOf(5), core->getAction(0, 5)) << "its animation never loads";

  // Cleared so that the first switch can be shown to report no missing action, before the switch
  // to group -1 does.
  log_.clear();
  avatar_->setActionGroup(2);
  EXPECT_EQ(recordOf(4), core->getAction(2, 4)) << "wave in group 2: restarted";
  // The cycle keeps the record of group 0 even though group 2 has one for the same id, because
  // both play the same animation.
  EXPECT_EQ(recordOf(1), same) << "bow in both groups: goes on";
  EXPECT_EQ(pendingOf(5), core->getAction(2, 5)) << "the pending cycle is re-keyed";
  // The pending cycle now stands under another record, so its values must have moved with it: the
  // weight is still the 0.5 given to doCycle.
  EXPECT_FLOAT_EQ(avatar_->playback().pendingCycles().begin()->second.weight, 0.5f);
  EXPECT_FALSE(log_.contains("no action<"));

  // Group -1 has no actions. The active cycles 1 and 4 are each reported and the pending one is
  // left as it was.
  avatar_->setActionGroup(-1);
  EXPECT_TRUE(
      log_.contains("[CharacterPlayer::setActionGroup]: no action<1> found in group<-1> \r\n"));
  EXPECT_TRUE(
      log_.contains("[CharacterPlayer::setActionGroup]: no action<4> found in group<-1> \r\n"));
  EXPECT_EQ(recordOf(1), same) << "a missing action keeps the old cycle";
  EXPECT_EQ(pendingOf(5), core->getAction(2, 5)) << "a missing pending one stays, no line";
}

TEST_F(AvatarEquipment, BackPiecesAsMeshesAndAsInlineNodes) {
  makeAvatar("/fig/avatar_cv.xml", {{"Pifeng", 1}});
  Ntransform* holder = avatar_->backHolder();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(boneOf(holder), "back");
  EXPECT_FLOAT_EQ(holder->getMatrix()[0], 1.5f) << "the helm scale";
  ASSERT_NE(firstChild(holder), nullptr);
  EXPECT_EQ(firstChild(holder)->attribExInfo(), "cape");
  EXPECT_FLOAT_EQ(firstChild(holder)->getCullDistance(false), -1.0f);

  // Value 0 is a back piece made of a mesh. The node of value 1 leaves the holder and the mesh is
  // attached to the model instead.
  setInt("Pifeng", 0);
  step();
  EXPECT_EQ(firstChild(holder), nullptr);
  // Loading the same path gives the id under which the model can be asked for the mesh. The id is
  // kept to show below that -1 takes the mesh off again.
  const int32_t cape = avatar_->getCore()->loadMesh("/fig/cape0.cmf", -1);
  ASSERT_GE(cape, 0);
  EXPECT_NE(avatar_->getModel()->getMesh(cape), nullptr);
  setInt("Pifeng", -1);
  step();
  EXPECT_EQ(getInt("Pifeng"), -1);
  EXPECT_EQ(avatar_->getModel()->getMesh(cape), nullptr);
  EXPECT_EQ(avatar_->backRecord(), nullptr);
}

TEST_F(AvatarEquipment, ShouldersOffhandEffectAndHolderScales) {
  makeAvatar("/fig/avatar_cv.xml", {{"Weapon", 1}, {"Offhand", 1}, {"Shoulder", 1}});
  // Indexes 0 and 5 lie on the diagonal, so they show the scale of a holder: 2 for the right
  // weapon and 0.5 for the offhand.
  EXPECT_FLOAT_EQ(avatar_->weaponHolder(Hand::kRight)->getMatrix()[0], 2.0f);
  EXPECT_FLOAT_EQ(avatar_->offhandHolder()->getMatrix()[5], 0.5f);
  EXPECT_EQ(boneOf(avatar_->offhandHolder()), "offhand_back") << "peace on a stance core";
  EXPECT_EQ(boneOf(avatar_->shoulderHolder(true)), "shoulder_l");
  EXPECT_EQ(boneOf(avatar_->shoulderHolder(false)), "shoulder_r");
  // One "Shoulder" value fills both holders, each with a piece of its own.
  EXPECT_EQ(firstChild(avatar_->shoulderHolder(true))->attribExInfo(), "left");
  EXPECT_EQ(firstChild(avatar_->shoulderHolder(false))->attribExInfo(), "right");
  EXPECT_EQ(getInt("Shoulder"), 1);

  setInt("OffhandEffect", 1);
  step();
  Ntransform* effect = avatar_->offhandEffectHolder();
  ASSERT_NE(effect, nullptr);
  // The effect has its own holder inside the offhand holder, as the second child after the shield.
  // It therefore moves with the offhand from bone to bone.
  ASSERT_EQ(avatar_->offhandHolder()->children().size(), 2u);
  EXPECT_EQ(avatar_->offhandHolder()->children()[1].get(), effect);
  auto* particles = dynamic_cast<TestParticles*>(firstChild(effect));
  ASSERT_NE(particles, nullptr);
  EXPECT_EQ(Triple(particles->min()), "-1 -2 -3");
  EXPECT_EQ(Triple(particles->max()), "1 2 3");
  EXPECT_EQ(Triple(particles->width()), "4 8 12");
  // Indexes 3, 7 and 11 are the translation, so the effect sits at (1, 2, 3) relative to the
  // offhand.
  EXPECT_FLOAT_EQ(effect->getMatrix()[3], 1.0f);
  EXPECT_FLOAT_EQ(effect->getMatrix()[7], 2.0f);
  EXPECT_FLOAT_EQ(effect->getMatrix()[11], 3.0f);

  setInt("InBattle", 1);
  step();
  EXPECT_EQ(boneOf(avatar_->offhandHolder()), "offhand");
  setInt("OffhandEffect", -1);
  step();
  EXPECT_EQ(avatar_->offhandHolder()->children().size(), 1u) << "the effect is taken off";
}

TEST_F(AvatarEquipment, ActionsAreForwardedToAnimatedEquipment) {
  // A double weapon: both hands hold a model, the actions play from group 2.
  makeAvatar("/fig/avatar.xml", {{"Weapon", 3}, {"Offhand", 1}});
  ASSERT_EQ(avatar_->currentActionGroup(), 2);
  // The cast gives null for an empty holder and for equipment that is not animated, so the check
  // below covers both.
  auto* sword = dynamic_cast<ICharacter*>(firstChild(avatar_->weaponHolder(Hand::kRight)));
  auto* shield = dynamic_cast<ICharacter*>(firstChild(avatar_->offhandHolder()));
  auto* left = dynamic_cast<ICharacter*>(firstChild(avatar_->weaponHolder(Hand::kLeft)));
  ASSERT_TRUE(sword != nullptr && shield != nullptr && left != nullptr);
  // Writes the queued requests as one text, in queue order, so that kind, id and lock can be
  // compared at once.
  auto describe = [](ICharacter* equipment) {
    std::string text;
    for (const ICharacter::Request& r : equipment->queuedRequests())
      text += (r.isCycle ? "cycle " : "action ") + std::to_string(r.id) +
              (r.autoLock ? " locked" : "") + "; ";
    return text;
  };
  EXPECT_EQ(describe(sword), "cycle 0; ") << "the default cycle at creation";
  // Empties the queues of the cycle requested at creation, so that what follows shows only
  // forwarded requests.
  for (ICharacter* e : {sword, shield, left}) e->updateActions(0.0f);
  avatar_->doAction(1, 0.1f, 0.2f, true, 0);
  avatar_->doCycle(4, 1.0f, 0.1f, 0);
  avatar_->doCycle(99, 1.0f, 0.1f, 0);  // no such action: nothing forwarded
  avatar_->updateActions(0.0f);
  // The avatar's action was requested with its lock on, yet the text has no "locked": id and kind
  // are passed on, the lock is not.
  EXPECT_EQ(describe(sword), "action 1; cycle 4; ");
  EXPECT_EQ(describe(shield), "action 1; cycle 4; ");
  EXPECT_EQ(describe(left), "") << "the left hand gets no requests";
  for (ICharacter* e : {sword, shield}) e->updateActions(0.0f);

  // Clearing requests are forwarded whatever the avatar's answer: they take
  // the equipment's queued requests back.
  Action* bow = avatar_->findActionInGroup(1, 2);
  Action* wave = avatar_->findActionInGroup(4, 2);
  ASSERT_TRUE(bow != nullptr && wave != nullptr);
  // Puts the requests straight on the equipment and not through the avatar, so the avatar itself
  // has nothing new to clear.
  auto queueBoth = [&] {
    for (ICharacter* e : {sword, shield}) {
      e->doAction(1, 0, 0, false, 0);
      e->doCycle(4, 1, 0, 0);
    }
  };
  // The first round takes back one action and one cycle by their records, the second clears all of
  // each kind. Either way both queues must end up empty.
  queueBoth();
  EXPECT_TRUE(avatar_->imRemoveAction(bow));
  EXPECT_TRUE(avatar_->imClearCycle(wave, 0.2f));
  EXPECT_EQ(describe(sword) + describe(shield), "");
  queueBoth();
  EXPECT_TRUE(avatar_->imClearAllCycle(0.2f));
  EXPECT_TRUE(avatar_->imRemoveAllAction());
  EXPECT_EQ(describe(sword) + describe(shield), "");
}

}  // namespace
}  // namespace orvix::test
