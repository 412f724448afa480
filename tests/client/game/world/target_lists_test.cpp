// Tab's target lists: the hostile characters in front of the user within
// the distance, nearest first (an entry going before earlier ones of equal
// distance), and the cycling through them and through the user's team.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/game/team/team_manager_client.h"
#include "skill_fixture.h"
#include "zephrin/team.h"
#include "zephrin/team_manager.h"

namespace cvgame::world::test {
namespace {

using orvix::math::Vector3f;

class TargetListTest : public SkillGameTest {
 protected:
  void SetUp() override {
    SkillGameTest::SetUp();
    ASSERT_EQ(luaL_dostring(lua_, R"(
      HOSTILE = {}
      Actor = {isHostile = function(a, b) return HOSTILE[unitName(b)] == true end}
    )"),
              0)
        << lua_tostring(lua_, -1);
    me_ = user(1);
    me_->_vPosition = {0.0f, 0.0f, 0.0f};
    me_->_vDirection = {0.0f, 0.0f, 1.0f};
  }
  void TearDown() override {
    EXPECT_EQ(luaL_dostring(lua_, "HOSTILE = nil Actor = nil"), 0);
    SkillGameTest::TearDown();
  }
  void hostile(const std::string& name) { luabind::globals(lua_)["HOSTILE"][name] = true; }
  // The list's entries as "name@distance".
  std::vector<std::string> listed(float distance = 25.0f, float angle = 60.0f) {
    std::vector<std::string> names;
    for (const CGame::TargetEntry& entry : game_->SelectTargetList(distance, angle)) {
      CClientCharBase* character = game_->LookupChar(entry.type, entry.id);
      names.push_back((character != nullptr ? character->Name : "?") + "@" +
                      std::to_string(static_cast<int>(std::lround(entry.distance * 10))));
    }
    return names;
  }
  std::string targetName() {
    uint8_t type = 0, index = 0;
    bxMPID id;
    if (!me_->getTargetInfo(type, id, index)) return "none";
    CClientCharBase* character = game_->LookupChar(type, id);
    return (character != nullptr ? character->Name : "?") + " " + std::to_string(type) + " " +
           std::to_string(index);
  }
  CClientCharUser* me_ = nullptr;
};

// (place, hostile) -> listed: within 25 (inclusive) in three dimensions, the
// height left out of the cone, the cone of 60 degrees taken with 3.1415 so
// that a target at 60 degrees exactly lies outside it.
TEST_F(TargetListTest, TheListHoldsHostileCharactersInFrontWithinTheDistance) {
  const float r60 = 60.0f * 3.14159265358979f / 180.0f;
  const float r59 = 59.0f * 3.14159265358979f / 180.0f;
  const struct {
    const char* name;
    Vector3f at;
    bool hostile;
    bool listed;
  } cases[] = {
      {"near", {0, 0, 5}, true, true},
      {"behind", {0, 0, -5}, true, false},
      {"far", {0, 0, 25.5f}, true, false},
      {"edge", {0, 0, 25}, true, true},
      {"friend", {0, 0, 6}, false, false},
      {"high", {0, 20, 3}, true, true},
      {"side59", {10 * std::sin(r59), 0, 10 * std::cos(r59)}, true, true},
      {"side60", {10 * std::sin(r60), 0, 10 * std::cos(r60)}, true, false},
      {"aside", {10, 0, 0}, true, false},
  };
  uint32_t key = 100;
  for (const auto& c : cases) {
    CClientCharBase* one = npc(c.name, ++key);
    one->_vPosition = c.at;
    if (c.hostile) hostile(c.name);
  }
  const std::vector<std::string> names = listed();
  for (const auto& c : cases) {
    const bool found = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
      return n.rfind(std::string(c.name) + "@", 0) == 0;
    });
    EXPECT_EQ(found, c.listed) << c.name;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"near@50", "side59@100", "high@202", "edge@250"}))
      << "nearest first";
  // The half angle is taken as its size, at most 90 degrees (which the
  // short pi leaves just below a right angle).
  EXPECT_EQ(listed(25.0f, -120.0f), (std::vector<std::string>{"near@50", "side60@100", "side59@100",
                                                              "high@202", "edge@250"}));
}

// Players, NPCs and vehicles with their types; equal distances keep the
// later-inserted entry first; a target at the user's own place is inside.
TEST_F(TargetListTest, EqualDistancesKeepTheLaterFirstAndTypesFollowTheMaps) {
  CClientCharPlayer* rival = player("rival", 10);
  rival->_vPosition = {3, 0, 4};
  CClientCharBase* wolf = npc("wolf", 20);
  wolf->_vPosition = {-3, 0, 4};
  CClientCharBase* bear = npc("bear", 21);
  bear->_vPosition = {0, 0, 5};
  CClientCharBase* cart = vehicle("cart", 30);
  cart->_vPosition = {0, 0, 2};
  CClientCharBase* shadow = npc("shadow", 22);
  shadow->_vPosition = {0, 0, 0};
  for (const char* name : {"rival", "wolf", "bear", "cart", "shadow"}) hostile(name);
  EXPECT_EQ(listed(),
            (std::vector<std::string>{"shadow@0", "cart@20", "bear@50", "wolf@50", "rival@50"}));
  const std::vector<CGame::TargetEntry>& list = game_->SelectTargetList(25.0f, 60.0f);
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[1].type, ENTITY_VEHICLE);
  EXPECT_EQ(list[2].type, ENTITY_NPC);
  EXPECT_EQ(list[4].type, ENTITY_PLAYER);
  EXPECT_EQ(list[4].id, (bxMPID{10, 1}));
}

// Without "Actor" or its "isHostile" the list is empty, with the type
// check's line; a script that fails takes nobody.
TEST_F(TargetListTest, WithoutTheHostilityTestTheListIsEmpty) {
  npc("wolf", 20)->_vPosition = {0, 0, 3};
  hostile("wolf");
  ASSERT_EQ(listed().size(), 1u);
  const struct {
    const char* script;
    const char* label;
  } cases[] = {{"Actor = nil", "[CGame::SelectTargetList] - Actor"},
               {"Actor = {}", "[CGame::SelectTargetList] - Actor.isHostile"},
               {"Actor = {isHostile = function() error('no') end}", "CGame::SelectTargetList"}};
  for (const auto& c : cases) {
    log_.clear();
    ASSERT_EQ(luaL_dostring(lua_, c.script), 0);
    EXPECT_TRUE(listed().empty()) << c.script;
    EXPECT_TRUE(log_.contains(c.label)) << c.script;
  }
}

// Tab takes the first entry, then each next one, wraps after the last,
// starts again from the first for a target not listed, and keeps the
// target when nobody is listed.
TEST_F(TargetListTest, TabCyclesWrapsAndAnEmptyListKeepsTheTarget) {
  const struct {
    const char* name;
    float z;
  } wolves[] = {{"grey", 3}, {"black", 6}, {"white", 9}};
  uint32_t key = 40;
  for (const auto& w : wolves) {
    npc(w.name, ++key)->_vPosition = {0, 0, w.z};
    hostile(w.name);
  }
  const std::vector<std::string> expected = {"grey 2 127", "black 2 127", "white 2 127",
                                             "grey 2 127", "black 2 127"};
  for (const std::string& next : expected) {
    game_->selectNextHostileTarget();
    EXPECT_EQ(targetName(), next);
  }
  CClientCharBase* stone = npc("stone", 50);
  stone->_vPosition = {0, 0, 1};
  me_->setTargetInfo(ENTITY_NPC, 127, stone->MPID);
  game_->selectNextHostileTarget();
  EXPECT_EQ(targetName(), "grey 2 127") << "a target not listed";

  ASSERT_EQ(luaL_dostring(lua_, "HOSTILE = {}"), 0);
  me_->setTargetInfo(ENTITY_NPC, 127, stone->MPID);
  game_->selectNextHostileTarget();
  EXPECT_EQ(targetName(), "stone 2 127") << "an empty list keeps the target";
}

// The team's list: valid members with an MPID whose player is in view
// within 16, nearest first, cycled as Tab cycles.
TEST_F(TargetListTest, TheTeamListTakesMembersInViewWithin16) {
  cvgame::team::TeamManager_Client teams;
  GameServices made = services();
  made.teams = &teams;
  game_ = std::make_unique<CGame>(made);
  me_ = user(1);
  me_->_vPosition = {0, 0, 0};
  const bxMPID server{900, 1};
  const bxMPID local = teams.addTeam(server);
  zephrin::Team* team = teams.getTeam(local);
  ASSERT_NE(team, nullptr);
  me_->_mpidTeamLocal = local;
  const struct {
    const char* name;
    uint32_t key;
    Vector3f at;
    bool valid;
  } members[] = {{"ann", 11, {0, 0, -10}, true},  // behind: the team has no cone
                 {"bob", 12, {4, 0, 0}, true},
                 {"cid", 13, {0, 0, 17}, true},  // beyond 16
                 {"dan", 14, {1, 0, 1}, false}};
  for (size_t i = 0; i < std::size(members); ++i) {
    player(members[i].name, members[i].key)->_vPosition = members[i].at;
    zephrin::TeamMember& member = team->_members[i];
    member._mpidSA = bxMPID{members[i].key, 1};
    if (members[i].valid) {
      member._mpidTeam = server;
      member._cIndex = static_cast<uint8_t>(i);
    }
  }
  team->_members[4]._mpidTeam = server;  // valid, but with no MPID
  team->_members[4]._cIndex = 4;
  for (const char* next : {"bob 1 127", "ann 1 127", "bob 1 127"}) {
    game_->selectNextTeamTarget();
    EXPECT_EQ(targetName(), next);
  }
  me_->_mpidTeamLocal = bxMPID{};
  game_->selectNextTeamTarget();
  EXPECT_EQ(targetName(), "bob 1 127") << "without a team nothing changes";
}

}  // namespace
}  // namespace cvgame::world::test
