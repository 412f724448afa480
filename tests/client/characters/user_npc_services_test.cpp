// What contacting an NPC does by its NPC type (the game's conversation,
// the contact, request 246 alone, shops, selection texts, scripts, a fly
// point, the home point), gathering from a resource with its seven checks
// (396), and the gathering key (400).
#include <gtest/gtest.h>

#include <cmath>

#include "contact_fixture.h"

namespace cvchars::test {
namespace {

using client::characters::STATE_DIALOGNPC;
using orvix::kernel::bxMPID;

constexpr char kServiceScripts[] = R"lua(
calls = {}
local function note(name) return function(...)
  local t = {name}
  for i = 1, select('#', ...) do
    local v = select(i, ...)
    t[#t + 1] = type(v) == 'userdata' and 'mpid' or tostring(v)
  end
  calls[#calls + 1] = table.concat(t, ' ')
end end
Sociality = {guild = {onContactNPC = note('guild')}}
GuildBuilding = {onClickGuildBuilding = note('building'), onClickMineDoor = note('mine'),
                 getBaseDoorLink = function() return 'door link' end}
Emote = {showTeachEmoteList = note('emote')}
FLY_POINT = {flyPointActive = note('flyPointActive')}
HORSE = {changeMountState = note('dismount')}
)lua";

// The contact lines of an NPC of key 40 with the choice 3.
const Lines kContact = {"portrait Tom", "send 246 0 40 0 0 0 2 0 0 0 3 0"};
const char* const kRequestAlone = "send 246 0 40 0 0 0 2 0 0 0 3 0";

class UserNpcServicesTest : public UserContactFixture {
 protected:
  void SetUp() override {
    UserContactFixture::SetUp();
    ASSERT_TRUE(run(kServiceScripts));
    for (const char* key :
         {"ITEM_NPC_SELECTION", "PET_NPC_NOPET", "PET_NPC_SELECTION", "HORSE_NPC_SELECTION",
          "FAMILY_NPC_SELECTION", "BATTLEFIELD_NPC_SELECTION", "ALREADY_IN_HOME", "CHECK_SET_HOME"})
      recorder_.strings[key] = std::string("<") + key + ">";
  }
  Lines calls() {
    Lines out;
    luabind::object list = luabind::globals(L)["calls"];
    for (luabind::iterator i(list), end; i != end; ++i)
      out.push_back(luabind::object_cast<std::string>(*i));
    EXPECT_TRUE(run("calls = {}"));
    return out;
  }
  static Lines with(Lines lines, const Lines& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
  }
};

// Each NPC type's lines and script calls.
TEST_F(UserNpcServicesTest, EachNpcTypeDoesItsOwnThing) {
  struct Case {
    uint32_t type;
    Lines lines;
    Lines scripts;
  } cases[] = {
      {2, {"clickNPCSelectDialog 40 0"}, {}},
      {36, {"clickNPCSelectDialog 40 0"}, {}},
      {42, {"clickNPCSelectDialog 40 0"}, {}},
      {3, kContact, {}},
      {9, kContact, {}},
      {38, kContact, {}},
      {4, {kRequestAlone}, {}},
      {41, {kRequestAlone}, {}},
      {8, {kRequestAlone}, {}},
      {16, {"gamble"}, {}},
      {18, with(kContact, {"luaNpcDialog 940 '<ITEM_NPC_SELECTION>'"}), {}},
      {19, with(kContact, {"luaNpcDialog 940 '<PET_NPC_NOPET>'"}), {}},
      {20, kContact, {"guild mpid"}},
      {27, with(kContact, {"luaNpcDialog 940 '<HORSE_NPC_SELECTION>'"}), {}},
      {30, kContact, {"building mpid"}},
      {31, with(kContact, {"luaNpcDialog 940 'door link'"}), {}},
      {32, kContact, {"mine mpid"}},
      {33, with(kContact, {"luaNpcDialog 940 '<FAMILY_NPC_SELECTION>'"}), {}},
      {35, kContact, {"emote mpid"}},
      {39, with(kContact, {"luaNpcDialog 940 '<BATTLEFIELD_NPC_SELECTION>'"}), {}},
      {1, {}, {}},
      {24, {}, {}},
      {108, {}, {}},
  };
  for (const Case& c : cases) {
    auto* tom = npc("Tom", 40, c.type, 1);
    user_._eState = 2;
    take();
    user_.ChangeSendNPCCOnMSG(tom->MPID, 3);
    EXPECT_EQ(take(), c.lines) << c.type;
    EXPECT_EQ(calls(), c.scripts) << c.type;
    if (user_.getCurrContactNPCMPID() != bxMPID{}) user_.setContactNPC(bxMPID{}, 0);
    game_.chars.clear();
    npcs_.clear();
    take();
  }
  // A pet in the pet dialog gives the selection text; no NPC, nothing.
  dialogs_.pets = 1;
  auto* tom = npc("Tom", 40, 19, 1);
  take();
  user_.ChangeSendNPCCOnMSG(tom->MPID, 3);
  EXPECT_EQ(take(), with(kContact, {"luaNpcDialog 940 '<PET_NPC_SELECTION>'"}));
  user_.ChangeSendNPCCOnMSG(bxMPID{77, 2}, 3);
  EXPECT_TRUE(take().empty());
}

// A box dismounts the player first; the state rule for action 23 may
// refuse it with a hint.
TEST_F(UserNpcServicesTest, ABoxDismountsAndFollowsTheStateRule) {
  auto* box = npc("Tom", 40, 4, 1);
  user_._nHorseLook = 5;
  user_.ChangeSendNPCCOnMSG(box->MPID, 3);
  EXPECT_EQ(take(), Lines{kRequestAlone});
  EXPECT_EQ(calls(), Lines{"dismount"});
  allowActions("RULE[23] = {}");
  user_._nHorseLook = -1;
  user_.ChangeSendNPCCOnMSG(box->MPID, 3);
  EXPECT_EQ(take(), Lines{"hint FAILED_STATEERROR_CONTACT"});
  EXPECT_TRUE(calls().empty());
}

// A fly point: refused in battle; not active, a hint and the script with
// the NPC's function word; active, the contact.
TEST_F(UserNpcServicesTest, AFlyPointNeedsPeaceAndToBeActive) {
  auto* gate = npc("Tom", 40, 25, 1);
  game_.npcs[gate->DBID] = client::characters::NpcWorldInfo{.functionWord = 3};
  user_._bBattling = 1;
  user_.ChangeSendNPCCOnMSG(gate->MPID, 3);
  EXPECT_EQ(take(), Lines{"hint CANT_USE_FLY_POINT_IN_BATTLE"});
  user_._bBattling = 0;
  user_.ChangeSendNPCCOnMSG(gate->MPID, 3);
  EXPECT_EQ(take(), Lines{"hint FLY_POINT_NOT_ACTIVE"});
  EXPECT_EQ(calls(), Lines{"flyPointActive 3"});
  user_.activeFlyPoint(3);
  user_.ChangeSendNPCCOnMSG(gate->MPID, 3);
  EXPECT_EQ(take(), kContact);
  EXPECT_TRUE(calls().empty());
  game_.npcs.clear();
}

// The home point: without the item a hint and the end of the contact;
// already home on this map and near the NPC a box and nothing sent;
// elsewhere a question whose confirmation sends 1175 and ends the contact.
TEST_F(UserNpcServicesTest, TheHomePointByItsItem) {
  auto* inn = npc("Tom", 40, 26, 1);
  inn->_nContactDis = 5;
  user_.ChangeSendNPCCOnMSG(inn->MPID, 3);
  EXPECT_EQ(take(), with(kContact, {"hint SET_HOME_NO_ITEM", "send 254 0 40 0 0 0 2 0 0 0",
                                    "closeNpcServiceDialogs"}));
  EXPECT_EQ(events(), (Lines{"event 53 40 2", "event 52 0 0"}));
  dialogs_.homeItemIndex = 17;
  dialogs_.homeItem.setMapId(1);
  dialogs_.homeItem.setX(3);
  dialogs_.homeItem.setY(0);
  dialogs_.homeItem.setZ(3.9f);
  user_.ChangeSendNPCCOnMSG(inn->MPID, 3);
  EXPECT_EQ(take(), with(kContact, {"messageBox '<ALREADY_IN_HOME>'"}));
  EXPECT_FALSE(game_.confirm);
  struct Elsewhere {
    uint16_t map;
    float z;
  } elsewhere[] = {{2, 0}, {1, 4.0f}};
  for (const Elsewhere& e : elsewhere) {
    dialogs_.homeItem.setMapId(e.map);
    dialogs_.homeItem.setX(0);
    dialogs_.homeItem.setZ(e.z + 3.0f);
    user_.setContactNPC(bxMPID{}, 0);
    take();
    user_.ChangeSendNPCCOnMSG(inn->MPID, 3);
    EXPECT_EQ(take(), with(kContact, {"messageBox '<CHECK_SET_HOME>' asking"})) << e.map;
    ASSERT_TRUE(game_.confirm);
    game_.confirm();
    EXPECT_EQ(take(),
              (Lines{"send 151 4 17", "send 254 0 40 0 0 0 2 0 0 0", "closeNpcServiceDialogs"}))
        << e.map;
  }
}

// Gathering: each check in order; just outside the radius + 0.5 nothing
// at all; then 396 with the tool and the player faces the NPC.
TEST_F(UserNpcServicesTest, GatheringChecksInOrder) {
  auto* herb = npc("Herb", 40, 101, 0);
  herb->_nContactDis = 2;
  herb->setLevel(4);
  EXPECT_TRUE(
      run("PROFESSION = {formula_isLevelEnough = function(l, n) return l >= n end,"
          " exp2Level = function(id, e) return e end}"));
  EXPECT_FALSE(user_.gatherFrom(nullptr));
  allowActions("RULE[23] = {}");
  EXPECT_FALSE(user_.gatherFrom(herb));
  EXPECT_EQ(take(), Lines{"hint FAILED_STATEERROR_CONTACT"});
  allowActions("");
  herb->_vPosition = orvix::math::Vector3f(2.51f, 9, 0);
  EXPECT_FALSE(user_.gatherFrom(herb));
  EXPECT_TRUE(take().empty());
  // A place that is no number is out of reach too.
  herb->_vPosition = orvix::math::Vector3f(std::nanf(""), 0, 0);
  EXPECT_FALSE(user_.gatherFrom(herb));
  EXPECT_TRUE(take().empty());
  herb->_vPosition = orvix::math::Vector3f(2.5f, 9, 0);
  EXPECT_FALSE(user_.gatherFrom(herb));
  EXPECT_EQ(take(), Lines{"hint GATHER_ERROR_N0SKILL"});
  dialogs_.professions[101] = {.exp = 3, .expLimit = 10};
  EXPECT_FALSE(user_.gatherFrom(herb));
  EXPECT_EQ(take(), Lines{"hint GATHER_ERROR_N0ENOUGH_EXP 4 craft101"});
  dialogs_.professions[101].exp = 4;
  EXPECT_FALSE(user_.gatherFrom(herb));
  EXPECT_EQ(take(), Lines{"hint GATHER_ERROR_NOTOOL craft101"});
  dialogs_.tools[101] = 12;
  user_._nHorseLook = 5;
  EXPECT_TRUE(user_.gatherFrom(herb));
  EXPECT_EQ(take(), Lines{"send 140 1 40 0 0 0 2 0 0 0 12"});
  EXPECT_EQ(calls(), Lines{"dismount"});
  EXPECT_GT(user_._vDirection.x, 0.9f);
  EXPECT_TRUE(run("PROFESSION = nil"));
}

// The gathering NPC types go to gatherFrom.
TEST_F(UserNpcServicesTest, ResourceTypesGather) {
  EXPECT_TRUE(run("PROFESSION = {formula_isLevelEnough = function() return true end}"));
  for (uint32_t type : {101u, 107u}) {
    auto* herb = npc("Herb", 40, type, 1);
    dialogs_.professions[static_cast<int32_t>(type)] = {};
    dialogs_.tools[static_cast<int32_t>(type)] = 3;
    user_.ChangeSendNPCCOnMSG(herb->MPID, 3);
    EXPECT_EQ(take(), Lines{"send 140 1 40 0 0 0 2 0 0 0 3"}) << type;
    game_.chars.clear();
    npcs_.clear();
  }
  EXPECT_TRUE(run("PROFESSION = nil"));
}

// The gathering key: refused by the state rule silently; no contact, a
// hint; a box without a tool sends 255, another NPC without one nothing.
TEST_F(UserNpcServicesTest, TheGatheringKeySendsTheToolPosition) {
  user_.requestStartGather();
  EXPECT_EQ(take(), Lines{"hint GATHER_ERROR_NOSUCCESSD"});
  auto* box = npc("Box", 40, 4, 1);
  auto* herb = npc("Herb", 41, 102, 1);
  user_._mpidContactNPC = box->MPID;
  user_.requestStartGather();
  EXPECT_EQ(take(), Lines{"send 144 1 255"});
  user_._mpidContactNPC = herb->MPID;
  user_.requestStartGather();
  EXPECT_TRUE(take().empty());
  dialogs_.tools[102] = 7;
  user_.requestStartGather();
  EXPECT_EQ(take(), Lines{"send 144 1 7"});
  allowActions("RULE[23] = {}");
  user_.requestStartGather();
  EXPECT_TRUE(take().empty());
  user_._mpidContactNPC = bxMPID{};
}

}  // namespace
}  // namespace cvchars::test
