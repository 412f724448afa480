// A click in the game view by the mouse operation and the clicked
// character's type: the operations that act on a player, the user, an
// NPC, a pet or lansquenet and a vehicle; the scripts' operations above
// 32 (every other one does nothing); a locked user clicks nothing; a
// click on the ground walks the user there, or confirms the ground area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_player.h"
#include "view_input_fixture.h"
#include "zephrin/entity_fsm.h"

namespace cvgame::world::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharPlayer;

struct ClickCase {
  const char* name;
  int32_t mode;
  const char* target;  // "ann" (a player), "user", "keeper" (an NPC), "pet", "guard", "car"
  bool locked;
  std::vector<std::string> port;   // the dialog port's calls after hidePopMenus
  std::vector<std::string> point;  // the dialogs point's calls
  const char* events;              // "LuaMouseOperationEvent"
  int32_t modeAfter;
};

const ClickCase kClickCases[] = {
    {"mode 0 on a player closes the NPC dialog", 0, "ann", false, {}, {"CDlgNPC:hide"}, "", 0},
    {"a team invitation ends the mode", 1, "ann", false, {}, {}, "", 0},
    {"a trade with the user itself does nothing", 2, "user", false, {}, {}, "", 2},
    {"mode 3 ends", 3, "ann", false, {}, {}, "", 0},
    {"a guild invitation ends", 4, "ann", false, {}, {}, "", 0},
    {"PK is no script operation", 5, "ann", false, {}, {}, "", 5},
    {"add a friend does nothing", 6, "ann", false, {}, {}, "", 6},
    {"add a teacher does nothing", 7, "ann", false, {}, {}, "", 7},
    {"a gift the check passes ends the mode", 8, "ann", false, {"give check"}, {}, "", 0},
    {"a gift to the user itself is refused by the check", 8, "user", false, {}, {}, "", 8},
    {"a pet gift ends", 9, "ann", false, {}, {}, "", 0},
    {"teach a skill does nothing", 10, "ann", false, {}, {}, "", 10},
    {"an item on a player", 18, "ann", false, {"useItem ann 1 127"}, {}, "", 18},
    {"an item on the user", 18, "user", false, {"useItem user 1 127"}, {}, "", 18},
    {"a script operation on a player", 40, "ann", false, {}, {}, "1,40,0,ann", 40},
    {"a script operation on the user", 40, "user", false, {}, {}, "1,40,1,user", 40},
    {"the emission track takes no click", 28, "ann", false, {}, {}, "", 28},
    {"mode 0 on an NPC", 0, "keeper", false, {}, {}, "", 0},
    {"a pet gift on an NPC ends", 9, "keeper", false, {}, {}, "", 0},
    {"an item on an NPC", 18, "keeper", false, {"useItem keeper 2 127"}, {}, "", 18},
    {"a script operation on an NPC", 33, "keeper", false, {}, {}, "1,33,3,keeper", 33},
    {"an NPC the scripts take", 18, "guard", false, {}, {}, "", 18},
    {"mode 0 on a pet", 0, "pet", false, {}, {"CDlgNPC:hide"}, "", 0},
    {"an item on a pet's owner", 18, "pet", false, {"useItem ann 5 3"}, {}, "", 18},
    {"an item on a lansquenet's owner", 18, "lansquenet", false, {"useItem ann 5 4"}, {}, "", 18},
    {"a script operation on a pet", 50, "pet", false, {}, {}, "1,50,2,pet", 50},
    {"mode 0 on a vehicle", 0, "car", false, {}, {"CDlgNPC:hide"}, "", 0},
    {"an item on a vehicle", 18, "car", false, {"useItem car 9 127"}, {}, "", 18},
    {"a locked user clicks nothing", 9, "keeper", true, {}, {}, "", 9},
};

class GameClickTest : public ViewInputTest {
 protected:
  void SetUp() override {
    ViewInputTest::SetUp();
    npcShown_ = true;
    ann_ = new NotedPlayer(recorder_, "ann", bxMPID{7, 1});
    ASSERT_EQ(luaL_dostring(lua_, "return {name = 'ann'}"), 0);
    ann_->_objUnit = luabind::object(luabind::from_stack(lua_, -1));
    lua_pop(lua_, 1);
    game_->addPlayer(ann_);
    targets_["ann"] = ann_;
    targets_["user"] = user_;
    targets_["keeper"] = make("keeper", 3, 12);
    targets_["guard"] = make("guard", 3, 40);
    for (const char* pet : {"pet", "lansquenet"}) {
      CClientCharBase* made = make(pet, std::string(pet) == "pet" ? 2 : 6);
      made->MPID = ann_->MPID;  // the owner's id
      targets_[pet] = made;
    }
    targets_["car"] = make("car", 8);
    listenToScriptOperations();
    script(
        "clicked = {} TARGETINFO_LUA_C = {onMouseLBClickChar = function(c) "
        "clicked[#clicked + 1] = c.name end} "
        "Common = {OnMouseLBClickNPC = function(n) return n.name == 'guard' end}");
    recorder_.calls.clear();
  }
  void TearDown() override {
    ann_->_objUnit = luabind::object();
    EXPECT_EQ(luaL_dostring(lua_, "clicked = nil"), 0);
    ViewInputTest::TearDown();
  }

  NotedPlayer* ann_ = nullptr;
  std::map<std::string, CClientCharBase*> targets_;
};

TEST_F(GameClickTest, AClickOnACharacterDoesWhatItsModeDoesWithItsType) {
  for (const ClickCase& c : kClickCases) {
    SCOPED_TRACE(c.name);
    game_->m_nMouseOperation = c.mode;
    game_->m_bUserInputLocked = c.locked ? 1 : 0;
    game_->m_pHilightChar = targets_.at(c.target);
    recorder_.calls.clear();
    game_->OnMouseLBClick(5, 6);
    std::vector<std::string> port{"hidePopMenus"};
    port.insert(port.end(), c.port.begin(), c.port.end());
    EXPECT_EQ(port_.take(), port);
    EXPECT_EQ(recorder_.calls, c.point);
    EXPECT_EQ(events(), c.events);
    EXPECT_EQ(game_->getMouseOperation(), c.modeAfter);
    // The scripts hear every click on a character of a user that may click.
    EXPECT_EQ(evaluate("local n = #clicked clicked = {} return n"), c.locked ? "0" : "1");
  }
}

// A failing or missing "Common.OnMouseLBClickNPC" takes nothing: the
// mode's own step follows, and the failure is logged with the click's
// label.
TEST_F(GameClickTest, AnNpcClickGoesOnWhenTheScriptsFailOrHaveNoHandler) {
  for (const char* handler :
       {"Common = {OnMouseLBClickNPC = function() error('broken') end}", "Common = nil"}) {
    SCOPED_TRACE(handler);
    script(handler);
    game_->m_nMouseOperation = 18;
    game_->m_pHilightChar = targets_.at("guard");
    log_.clear();
    game_->OnMouseLBClick(5, 6);
    EXPECT_EQ(port_.take(), (std::vector<std::string>{"hidePopMenus", "useItem guard 2 127"}));
    size_t failures = 0;
    for (const std::string& line : log_.messages())
      failures += line.find("call CGame::OnMouseLBClickChar") != std::string::npos ? 1 : 0;
    EXPECT_EQ(failures, std::string(handler) == "Common = nil" ? 0u : 1u);
  }
}

// A skill's selection on a clicked character: an item's skill comes from
// its first skill function (a missing item stops the click); without the
// skill book's record the ground area stops and the skill mode goes on to
// the character's own step.
TEST_F(GameClickTest, ASkillSelectionResolvesItsSkillBeforeTheClick) {
  std::vector<int64_t> asked;
  points_.dialogs.set([&](std::string_view, std::string_view operation, int64_t value) {
    if (operation == "hasRecord") asked.push_back(value);
    return int64_t{0};
  });
  zephrin::ItemInfoClient scroll;
  scroll.functionId[1] = 7;
  scroll.functionId[2] = 25;
  scroll.valueX[2] = 77;
  scroll.valueY[2] = 3;
  items_[500] = scroll;
  struct Case {
    int32_t mode;
    uint8_t kind;
    uint16_t source;
    uint32_t key;
    std::vector<int64_t> asked;
    const char* events;
  } cases[] = {
      {25, 24, 500, 0, {77 << 8 | 3}, ""},
      {25, 24, 501, 0, {}, ""},
      {11, 1, 4, 0x1234, {0x1234}, ""},
  };
  game_->m_pHilightChar = ann_;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    asked.clear();
    game_->m_nMouseOperation = c.mode;
    game_->m_nRegionSelectKind = c.kind;
    game_->m_regionSelection.sourceValue = c.source;
    game_->m_regionSelection.skillKey = c.key;
    game_->OnMouseLBClick(5, 6);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(game_->getMouseOperation(), c.mode);
    EXPECT_EQ(events(), c.events);
  }
}

// Without a hovered character a click walks the user to the ground under
// the mouse; the ground area selection picks nothing and confirms there.
TEST_F(GameClickTest, AClickOnTheGroundWalksTheUserThereOrConfirmsTheArea) {
  // The state rule: walking (action 2) is allowed in the idle state.
  script(
      "STATE = STATE or {} STATE.EntityFSM = STATE.EntityFSM or {} "
      "STATE.EntityFSM[2] = {[2] = 2}");
  ASSERT_TRUE(zephrin::EntityFSM::getInstance().loaded() ||
              (zephrin::EntityFSM::getInstance().loadStateFSM(),
               zephrin::EntityFSM::getInstance().loaded()));
  game_->OnMouseLBClick(5, 6);
  EXPECT_EQ(recorder_.calls,
            (std::vector<std::string>{"groundPick", "position:AddEffect", "walk 4,9 5"}));
  recorder_.calls.clear();
  game_->m_nMouseOperation = 25;
  game_->OnMouseLBClick(5, 6);
  EXPECT_TRUE(recorder_.calls.empty());
  game_->m_nMouseOperation = 0;
  game_->m_bUserInputLocked = 1;
  game_->OnMouseLBClick(5, 6);
  EXPECT_TRUE(recorder_.calls.empty());
}

// A script operation's event kinds: characters as their script values,
// slots as numbers; an unknown kind is logged, and nothing reaches the
// scripts for an operation of 32 or lower.
TEST_F(GameClickTest, AScriptOperationPassesItsSubjectByTheEventKind) {
  game_->LuaControlMouseOperation(1, 8, 40, ann_);
  game_->LuaControlMouseOperation(0, 4, 40, 12);
  game_->LuaControlMouseOperation(1, 10, 40, nullptr);
  game_->LuaControlMouseOperation(1, 3, 32, ann_);
  EXPECT_EQ(events(), "1,40,8,ann;0,40,4,12;1,40,10,nil");
  game_->LuaControlMouseOperation(1, 15, 41, ann_);
  EXPECT_EQ(events(), "");
  EXPECT_EQ(logged("[CGame::LuaControlMouseOperation]: nMouseOperation(41) error! \r\n"), 1u);
  // A missing or failing event function changes nothing.
  script("LuaMouseOperationEvent = function() error('no event') end");
  game_->LuaControlMouseOperation(1, 0, 40, ann_);
  script("LuaMouseOperationEvent = nil");
  game_->LuaControlMouseOperation(1, 0, 40, ann_);
  EXPECT_EQ(game_->getMouseOperation(), 0);
}

}  // namespace
}  // namespace cvgame::world::test
