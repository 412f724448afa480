// The local player walking to a character to act on it: the team rule,
// the pending action by target kind and action code, the steps after a
// move, the automatic contact after arriving (1199 for a vehicle), the
// stalls (503) and the rules of its own, and the walk to a character.
#include <gtest/gtest.h>

#include "contact_fixture.h"

namespace cvchars::test {
namespace {

using client::characters::CHARTYPE_NPC;
using client::characters::CHARTYPE_PLAYER;
using orvix::kernel::bxMPID;
using orvix::math::Vector3f;

class UserApproachTest : public UserContactFixture {
 protected:
  void TearDown() override {
    EXPECT_TRUE(run("asked = nil"));
    UserContactFixture::TearDown();
  }
};

// Out of a team or as its captain the state alone decides; a member needs
// its captain in view within 10 of a player or the contact distance of an
// NPC.
TEST_F(UserApproachTest, AMemberActsOnlyNearItsCaptain) {
  auto* ann = player("Ann", 5, 30);
  auto* tom = npc("Tom", 40, 3, 30);
  tom->_nContactDis = 2;
  EXPECT_TRUE(user_.canActOnTarget(ann));
  allowActions("RULE[2] = {}");
  EXPECT_FALSE(user_.canActOnTarget(ann));
  allowActions("");
  joinTeam({{0, 70}, {1, 71}}, 1);
  EXPECT_FALSE(user_.canActOnTarget(ann));  // the captain is not in view
  auto* chief = player("Chief", 6, 21);
  chief->DBID = 70;
  EXPECT_TRUE(user_.canActOnTarget(ann));
  EXPECT_FALSE(user_.canActOnTarget(tom));
  chief->_vPosition = Vector3f(28, 0, 0);
  EXPECT_TRUE(user_.canActOnTarget(tom));
  chief->_vPosition = Vector3f(19.9f, 0, 0);
  EXPECT_FALSE(user_.canActOnTarget(ann));
  user_._cTeamMemberIndex = 0;
  EXPECT_TRUE(user_.canActOnTarget(ann));
}

// Each code of the pending action on reaching a player within 10; the
// target is forgotten either way.
TEST_F(UserApproachTest, ThePendingActionOfAPlayerInReach) {
  auto* ann = player("Ann", 5, 10);
  struct Case {
    int32_t action;
    Lines lines;
  } cases[] = {
      {1, {"team Ann"}},
      {3, {"trade Ann"}},
      {19, {"pk Ann 4"}},
      {21, {"audience Ann"}},
      {23, {"pk Ann 8"}},
      {24, {"pk Ann 9"}},
      {7, {}},
  };
  for (const Case& c : cases) {
    user_.setPendingAction(ann, c.action);
    EXPECT_EQ(user_._nPendingTargetKind, CHARTYPE_PLAYER);
    user_.updateExtra(false, Vector3f(0, 0, 0));
    EXPECT_EQ(take(), c.lines) << c.action;
    EXPECT_EQ(user_._mpidPendingTarget, bxMPID{}) << c.action;
  }
  // Farther than 10 the walk goes on; a vanished player ends it.
  user_.setPendingAction(ann, 1);
  user_.updateExtra(false, Vector3f(-0.1f, 0, 0));
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(user_._mpidPendingTarget, ann->MPID);
  game_.players.clear();
  user_.updateExtra(false, Vector3f(0, 0, 0));
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(user_._mpidPendingTarget, bxMPID{});
  user_.setPendingAction(nullptr, 3);
  EXPECT_EQ(user_._nPendingAction, 3);
  EXPECT_EQ(user_._mpidPendingTarget, bxMPID{});
}

// An NPC is contacted through the game within its contact distance; a
// stall pending action opens the stall.
TEST_F(UserApproachTest, ThePendingNpcAndTheStall) {
  auto* tom = npc("Tom", 40, 3, 3);
  tom->_nContactDis = 2;
  user_.setPendingAction(tom, 5);
  EXPECT_EQ(user_._nPendingTargetKind, CHARTYPE_NPC);
  user_.updateExtra(false, Vector3f(0, 0, 0));
  EXPECT_TRUE(take().empty());
  user_.updateExtra(false, Vector3f(1, 0, 0));
  EXPECT_EQ(take(), Lines{"contactNPC Tom 0"});
  EXPECT_EQ(user_._mpidPendingTarget, bxMPID{});
  auto* ann = player("Ann", 5, 4);
  ann->_eState = 10;
  user_.setPendingAction(ann, 22);
  user_.updateExtra(false, Vector3f(0, 0, 0));
  EXPECT_EQ(take(), Lines{"send 247 1 5 0 0 0 0 0 0 0"});
}

// Leaving the making state by moving stops the making and closes the wait
// dialog; the contact ends out of the NPC's distance; event 16 carries
// the rounded position.
TEST_F(UserApproachTest, TheStepsAfterAMove) {
  user_._eState = 5;
  user_.updateExtra(false, Vector3f(1.4f, 0, 2.6f));
  EXPECT_EQ(user_._eState, 2);
  EXPECT_EQ(take(), (Lines{"stopMaking", "closeWait"}));
  EXPECT_EQ(events(), Lines{"event 16 1 3"});
  user_._eState = 11;
  user_.updateExtra(false, Vector3f(0, 0, 0));
  EXPECT_EQ(take(), Lines{"closeWait"});
  events();
  auto* tom = npc("Tom", 40, 3, 2);
  tom->_nContactDis = 2;
  user_.setContactNPC(tom->MPID, tom->DBID);
  take();
  user_.updateExtra(false, Vector3f(0, 0, 0));
  EXPECT_TRUE(take().empty());
  user_.updateExtra(false, Vector3f(-0.5f, 0, 0));
  EXPECT_EQ(take(), (Lines{"send 254 0 40 0 0 0 2 0 0 0", "closeNpcServiceDialogs"}));
  // A character not made for the world runs the base step alone.
  client::characters::CClientCharUser preview(2);
  preview._eState = 5;
  preview.updateExtra(false, Vector3f(0, 0, 0));
  EXPECT_EQ(preview._eState, 5);
  EXPECT_TRUE(take().empty());
}

// The walk to a character arms the automatic contact; arriving fires it
// two frames on; a vanished NPC keeps it armed, one in view is contacted
// once the checks pass and then it is disarmed.
TEST_F(UserApproachTest, TheAutomaticContactAfterArriving) {
  user_.moveToEntityAndContact(nullptr, 2, 0);
  EXPECT_EQ(user_._bAutoContactPending, 0);
  auto* tom = npc("Tom", 40, 3, 20);
  user_.moveToEntityAndContact(tom, 2, 1);
  EXPECT_EQ(take(), Lines{"moveToEntity Tom 1"});
  EXPECT_EQ(user_._nAutoContactKind, 2);
  EXPECT_EQ(user_._mpidAutoContact, tom->MPID);
  user_.onArriveDest();
  EXPECT_EQ(user_._nAutoContactDelay, 2);
  user_.updateAutoContact();
  EXPECT_TRUE(take().empty());
  game_.chars.clear();
  user_.updateAutoContact();
  EXPECT_EQ(user_._bAutoContactPending, 1);
  EXPECT_EQ(user_._nAutoContactKind, 2);
  game_.chars[tom->MPID.value()] = tom;
  user_.runAutoContact();
  EXPECT_EQ(take(), Lines{"contactNPC Tom 0"});
  EXPECT_EQ(user_._bAutoContactPending, 0);
  EXPECT_EQ(user_._nAutoContactKind, 255);
  // Nothing armed: arriving sets no countdown.
  user_.onArriveDest();
  EXPECT_EQ(user_._nAutoContactDelay, 0);
}

// A vehicle sends 1199 and then contacts the NPC named by id; a corpse
// becomes the target and the loot list is asked for.
TEST_F(UserApproachTest, TheAutomaticContactOfAVehicleAndACorpse) {
  auto* guide = npc("Guide", 41, 3, 1);
  game_.npcsByDBID[941] = guide;
  user_._nAutoContactKind = 8;
  user_._mpidAutoContact = bxMPID{50, 3};
  user_._nAutoContactNPC = 941;
  user_.runAutoContact();
  EXPECT_EQ(take(), (Lines{"send 175 4 50 0 0 0 3 0 0 0", "contactNPC Guide 0"}));
  EXPECT_EQ(user_._nAutoContactNPC, 0);
  auto* body = npc("Body", 42, 3, 1);
  body->_bCorpse = 1;
  ASSERT_TRUE(run("LOOT = {getLootsList = function() asked = (asked or 0) + 1 end}"));
  user_._nAutoContactKind = 6;
  user_._mpidAutoContact = body->MPID;
  user_.runAutoContact();
  EXPECT_EQ(user_.TargetID, body->MPID);
  EXPECT_EQ(user_.TargetType, 6);
  EXPECT_EQ(shown("asked"), "1");
}

// Another player's stall: none kept, nothing; within 10 the request 503
// after the scripts' clearing; at 10.5 an idle player walks there (22),
// a busy one is told it is out of range.
TEST_F(UserApproachTest, OpeningAStallByItsDistance) {
  ASSERT_TRUE(
      run("ClientPet_ExtDataInLua = {clearExtData4PromptData = function() "
          "asked = (asked or 0) + 1 end}"));
  auto* ann = player("Ann", 5, 10);
  user_.OpenStall(ann);
  EXPECT_TRUE(take().empty());
  ann->_eState = 10;
  user_.OpenStall(ann);
  EXPECT_EQ(take(), Lines{"send 247 1 5 0 0 0 0 0 0 0"});
  EXPECT_EQ(shown("asked"), "1");
  ann->_vPosition = Vector3f(10.5f, 0, 0);
  user_.OpenStall(ann);
  EXPECT_EQ(take(), Lines{"moveToEntity Ann 22"});
  user_._eState = 3;
  user_.OpenStall(ann);
  EXPECT_EQ(take(), Lines{"hint OUT_OF_RANGE"});
  EXPECT_EQ(shown("asked"), "1");
}

}  // namespace
}  // namespace cvchars::test
