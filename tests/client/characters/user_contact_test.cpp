// The local player's NPC contact: the NPC in contact with its events and
// dialogs, "NPCContact", the dialog state, the end of a contact (254), the
// contact request (246), the checks before a contact and the reach of one.
#include <gtest/gtest.h>

#include <cmath>

#include "contact_fixture.h"

namespace cvchars::test {
namespace {

using client::characters::STATE_DIALOGNPC;
using orvix::kernel::bxMPID;

class UserContactTest : public UserContactFixture {};

// A new NPC faces the player, posts 53 with its MPID words and shows its
// portrait; none posts 52 and closes the service dialogs.
TEST_F(UserContactTest, TheNpcInContactPostsItsEventsAndDialogRows) {
  auto* tom = npc("Tom", 40, 3, 2);
  tom->_bFaceOnContact = 1;
  user_.setContactNPC(tom->MPID, tom->DBID);
  EXPECT_EQ(user_._nContactNPCDBID, tom->DBID);
  EXPECT_EQ(take(), Lines{"portrait Tom"});
  EXPECT_EQ(events(), Lines{"event 53 40 2"});
  EXPECT_EQ(tom->_bFacingContact, 1);
  user_.setContactNPC(bxMPID{}, 0);
  EXPECT_EQ(take(), Lines{"closeNpcServiceDialogs"});
  EXPECT_EQ(events(), Lines{"event 52 0 0"});
  EXPECT_EQ(user_.getCurrContactNPCMPID(), bxMPID{});
}

// "NPCContact" needs the NPC in view; it takes the state and the contact
// of type 0. The dialog is entered only for the NPC in contact.
TEST_F(UserContactTest, NpcContactAndTheDialogState) {
  auto* tom = npc("Tom", 40, 3, 2);
  EXPECT_FALSE(user_.beginNPCContact(bxMPID{77, 2}, STATE_DIALOGNPC));
  EXPECT_EQ(user_._eState, 2);
  EXPECT_TRUE(take().empty());
  ASSERT_TRUE(user_.beginNPCContact(tom->MPID, 7));
  EXPECT_EQ(user_._eState, 7);
  EXPECT_EQ(user_._cContactType, 0);
  EXPECT_EQ(user_._nContactNPCDBID, tom->DBID);
  EXPECT_FALSE(user_.enterNPCDialog(bxMPID{41, 2}));
  EXPECT_EQ(user_._eState, 7);
  EXPECT_TRUE(user_.enterNPCDialog(tom->MPID));
  EXPECT_EQ(user_._eState, STATE_DIALOGNPC);
  EXPECT_EQ(user_._nContactNPCDBID, 0u);
}

// Without a contact nothing is sent; with one 254 carries its MPID and the
// contact ends.
TEST_F(UserContactTest, TheEndOfAContactSendsOnlyWithAnNpc) {
  user_.npcContactOver();
  EXPECT_TRUE(take().empty());
  auto* tom = npc("Tom", 40, 3, 2);
  user_.setContactNPC(tom->MPID, tom->DBID);
  take();
  user_.npcContactOver();
  EXPECT_EQ(take(), (Lines{"send 254 0 40 0 0 0 2 0 0 0", "closeNpcServiceDialogs"}));
  EXPECT_EQ(user_.getCurrContactNPCMPID(), bxMPID{});
}

// The contact stops the player, takes state 8 and sends 246 (MPID, the
// choice, 0); an NPC not in view sends nothing.
TEST_F(UserContactTest, AContactSendsTheRequestWithTheChoice) {
  auto* tom = npc("Tom", 40, 3, 2);
  EXPECT_FALSE(user_.contactNPC(bxMPID{77, 2}, 5));
  EXPECT_TRUE(take().empty());
  EXPECT_TRUE(user_.contactNPC(tom->MPID, 5));
  EXPECT_EQ(user_._eState, STATE_DIALOGNPC);
  EXPECT_EQ(take(), (Lines{"portrait Tom", "send 246 0 40 0 0 0 2 0 0 0 5 0"}));
}

// The four refusals in their order, each with its hint; an allowed contact
// shows none.
TEST_F(UserContactTest, TheChecksBeforeAContactInOrder) {
  auto* tom = npc("Tom", 40, 3, 2);
  define(user_, "A._tReputationManager = {getAttackable = function(_, f) return f == 9 end}");
  struct Case {
    int32_t state;
    uint32_t faction;
    uint8_t battling;
    bool forbidden;
    const char* hint;  // null: allowed
  } cases[] = {
      {10, 9, 1, true, "hint FAILED_IN_STATE_STALL"},
      {2, 9, 1, true, "hint FAILED_STATEERROR_CONTACT"},
      {2, 9, 1, false, "hint FAILED_ENEMY_CONTACT"},
      {2, 0, 1, false, "hint FAILED_CONTACT_TARGETINBATTLE"},
      {2, 0, 0, false, nullptr},
  };
  for (const Case& c : cases) {
    allowActions(c.forbidden ? "RULE[15] = {}" : "");
    user_._eState = c.state;
    tom->_nNPCFaction = c.faction;
    tom->_bBattling = c.battling;
    EXPECT_EQ(user_.IsCanContactNPC(tom), c.hint == nullptr) << c.state;
    EXPECT_EQ(take(), c.hint != nullptr ? Lines{c.hint} : Lines{}) << c.state;
  }
  EXPECT_FALSE(user_.IsCanContactNPC(nullptr));
  EXPECT_TRUE(take().empty());
}

// An NPC or a corpse within its distance + 0.5 (in three dimensions), a
// vehicle within the root of its squared distance less 0.5; no other type.
TEST_F(UserContactTest, TheReachOfAContactByEntityType) {
  auto* tom = npc("Tom", 40, 3, 0);
  tom->_nContactDis = 4;
  auto* body = npc("Body", 41, 3, 0);
  body->_nContactDis = 2;
  body->_bCorpse = 1;
  auto* cart = player("Cart", 42, 0);
  game_.vehicleDisSq = 16.0f;
  struct Case {
    client::characters::CClientCharBase* target;
    int32_t type;
    float x, y;
    bool reached;
  } cases[] = {
      {tom, 2, 4.5f, 0, true},   {tom, 2, 4.6f, 0, false},  {tom, 2, 3, 3.5f, false},
      {body, 6, 2.5f, 0, true},  {body, 6, 2.6f, 0, false}, {cart, 8, 3.5f, 0, true},
      {cart, 8, 3.6f, 0, false}, {tom, 1, 0, 0, false},     {tom, 3, 0, 0, false},
  };
  for (const Case& c : cases) {
    c.target->_vPosition = orvix::math::Vector3f(c.x, c.y, 0);
    EXPECT_EQ(user_.canContactByDistance(c.target->MPID, c.type), c.reached)
        << c.target->Name << " " << c.type << " " << c.x;
  }
  EXPECT_FALSE(user_.canContactByDistance(bxMPID{99, 2}, 2));
  // A vehicle measure that is no positive finite number, or too small to
  // leave a reach, reaches nothing, even at the player's own place.
  cart->_vPosition = orvix::math::Vector3f(0, 0, 0);
  for (float squared : {0.0f, -4.0f, 0.2f, std::nanf(""), INFINITY}) {
    game_.vehicleDisSq = squared;
    EXPECT_FALSE(user_.canContactByDistance(cart->MPID, 8)) << squared;
  }
}

}  // namespace
}  // namespace cvchars::test
