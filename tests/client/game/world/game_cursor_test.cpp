// The cursor of the game view: each mouse operation's own cursor, the
// scripts' cursor above 32 (a type outside 0-45 ignored), and in the hover
// operations the hovered character's cursor by its type, NPC type,
// hostility and loot flags, with the NPCs' name tooltip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_player.h"
#include "script/kernel_script.h"
#include "seating_test_vehicle.h"
#include "view_input_fixture.h"

namespace cvgame::world::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharNPC;
using client::characters::CClientCharPlayer;

constexpr int32_t kNone = -1;  // no hovered character

struct CursorCase {
  const char* name;
  int32_t mode;
  int32_t charType;  // kNone: nothing hovered
  uint32_t npcType;
  bool hostile;
  uint8_t haveRight, lootsEmpty;
  std::vector<int32_t> cursors;
};

const CursorCase kCursorCases[] = {
    {"nothing hovered", 0, kNone, 0, false, 0, 1, {1}},
    {"join a team", 1, 3, 211, false, 0, 1, {5}},
    {"trade", 2, kNone, 0, false, 0, 1, {3}},
    {"PK", 5, kNone, 0, false, 0, 1, {10}},
    {"give", 8, kNone, 0, false, 0, 1, {9}},
    {"use a skill", 11, 0, 0, true, 0, 1, {11}},
    {"fix", 12, kNone, 0, false, 0, 1, {15}},
    {"enchant", 13, kNone, 0, false, 0, 1, {16}},
    {"use an item", 18, kNone, 0, false, 0, 1, {27}},
    {"duel", 19, kNone, 0, false, 0, 1, {28}},
    {"item in battle", 20, kNone, 0, false, 0, 1, {29}},
    {"ground area", 25, kNone, 0, false, 0, 1, {37}},
    {"sign an item", 26, kNone, 0, false, 0, 1, {11}},
    {"emission track", 28, kNone, 0, false, 0, 1, {45}},
    {"mode 29", 29, kNone, 0, false, 0, 1, {42}},
    {"mode 30", 30, kNone, 0, false, 0, 1, {43}},
    {"mode 31", 31, kNone, 0, false, 0, 1, {27}},
    {"the count hovers", 32, kNone, 0, false, 0, 1, {1}},
    {"a mob", 0, 3, 211, false, 0, 1, {4}},
    {"a guard", 0, 3, 40, false, 0, 1, {4}},
    {"a shop", 0, 3, 12, false, 0, 1, {3}},
    {"NPC type 3", 0, 3, 3, false, 0, 1, {19}},
    {"NPC type 8", 0, 3, 8, false, 0, 1, {18}},
    {"a herb", 0, 3, 104, false, 0, 1, {23}},
    {"a mine", 0, 3, 101, false, 0, 1, {20}},
    {"a fishing spot", 0, 3, 107, false, 0, 1, {26}},
    {"a box without a record", 0, 3, 4, false, 0, 1, {39}},
    {"any other NPC", 0, 3, 999, false, 0, 1, {1}},
    {"an NPC in a hover mode that is not 0", 6, 3, 211, false, 0, 1, {}},
    {"a corpse with the right taken", 0, 4, 0, false, 1, 0, {1}},
    {"a corpse with loot", 0, 4, 0, false, 0, 0, {36}},
    {"an empty corpse", 0, 4, 0, false, 0, 1, {35}},
    {"a hostile player", 0, 0, 0, true, 0, 1, {10}},
    {"a friendly player keeps the cursor", 0, 0, 0, false, 0, 1, {}},
    {"a hostile mercenary", 0, 7, 0, true, 0, 1, {10}},
    {"the user", 0, 1, 0, true, 0, 1, {1}},
    {"a pet", 0, 2, 0, true, 0, 1, {1}},
    {"a monster keeps the cursor", 0, 5, 0, true, 0, 1, {}},
    {"a lansquenet keeps the cursor", 0, 6, 0, true, 0, 1, {}},
    {"a hostile vehicle", 0, 8, 0, true, 0, 1, {10}},
    {"a vehicle with a free seat", 0, 8, 1, false, 0, 1, {44}},
    {"a full vehicle", 0, 8, 0, false, 0, 1, {1}},
};

class GameCursorTest : public ViewInputTest {
 protected:
  void SetUp() override {
    ViewInputTest::SetUp();
    script("hostile = {} Actor = {isHostile = function(u, c) return hostile[c.name] end}");
  }
  void TearDown() override {
    EXPECT_EQ(luaL_dostring(lua_, "hostile = nil"), 0);
    ViewInputTest::TearDown();
  }
  void hover(CClientCharBase* character) { game_->m_pHilightChar = character; }
};

TEST_F(GameCursorTest, EachModeAndHoveredCharacterShowsItsCursor) {
  for (const CursorCase& c : kCursorCases) {
    SCOPED_TRACE(c.name);
    CClientCharBase* hovered = nullptr;
    if (c.charType != kNone) {
      if (c.charType == 8) {
        auto* vehicle = make<SeatingTestVehicle>(c.name, c.charType);
        vehicle->seatAll({user_, c.npcType == 1 ? nullptr : user_});
        hovered = vehicle;
      } else {
        auto* npc = make(c.name, c.charType, c.npcType);
        npc->bHaveRight = c.haveRight;
        npc->bLootsEmpty = c.lootsEmpty;
        hovered = npc;
      }
    }
    script(std::string("hostile['") + c.name + "'] = " + (c.hostile ? "true" : "false"));
    hover(hovered);
    game_->m_nMouseOperation = c.mode;
    cursors_.clear();
    game_->resetMouseOpCursor();
    EXPECT_EQ(cursors_, c.cursors);
  }
}

TEST_F(GameCursorTest, ACorpseThatIsNoNpcShowsTheEmptyCursor) {
  CClientCharPlayer* corpse = make<CClientCharPlayer>("odd", 4);
  hover(corpse);
  game_->resetMouseOpCursor();
  EXPECT_EQ(cursors_, std::vector<int32_t>{35});
}

// A siege enemy and an attackable faction show the attack cursor before
// the NPC type's.
TEST_F(GameCursorTest, ASiegeEnemyNpcShowsTheAttackCursor) {
  script(
      "SiegeWar = {isHostile = function(u, n) return u.name == 'user' and n.name == 'gate' end}");
  hover(make("gate", 3, 12));
  game_->resetMouseOpCursor();
  hover(make("shop", 3, 12));
  game_->resetMouseOpCursor();
  EXPECT_EQ(cursors_, (std::vector<int32_t>{10, 3}));
}

// The scripts' operations ask "GetCursorType"; 0 and types outside 0-45
// show nothing, and a missing or failing function leaves the cursor.
TEST_F(GameCursorTest, AScriptOperationShowsTheScriptsCursorWithinTheTable) {
  struct Case {
    const char* name;
    const char* function;
    std::vector<int32_t> cursors;
  } cases[] = {
      {"good", "function GetCursorType(m) return m - 30 end", {3}},
      {"the last type", "function GetCursorType(m) return 45 end", {45}},
      {"past the table", "function GetCursorType(m) return 46 end", {}},
      {"negative", "function GetCursorType(m) return -2 end", {}},
      {"zero", "function GetCursorType(m) return 0 end", {}},
      {"not a number", "function GetCursorType(m) return 'x' end", {}},
      {"missing", "GetCursorType = nil", {}},
      {"raising", "function GetCursorType(m) error('no cursor') end", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script(c.function);
    game_->m_nMouseOperation = 33;
    cursors_.clear();
    game_->resetMouseOpCursor();
    EXPECT_EQ(cursors_, c.cursors);
  }
}

// Hostility is "Actor.isHostile"(user, character): false when the
// function is missing or fails, or without a user.
TEST_F(GameCursorTest, HostilityIsTheScriptsAnswer) {
  CClientCharBase* other = make("other", 0);
  script("hostile.other = true");
  EXPECT_TRUE(game_->isHostile(other));
  script("Actor = nil");
  EXPECT_FALSE(game_->isHostile(other));
  script("Actor = {isHostile = function() error('broken') end}");
  log_.clear();
  EXPECT_FALSE(game_->isHostile(other));
  EXPECT_FALSE(log_.messages().empty());
  EXPECT_FALSE(game_->isHostile(nullptr));
}

// A resource NPC's tooltip: its name, and the gathering profession's line
// by what the user has of it.
TEST_F(GameCursorTest, AResourceNpcShowsItsNameAndTheProfessionLine) {
  notices_.texts = {{"STRING_NEED_MASUBSKILL", "needs %s"},
                    {"STRING_NEED_MASUBSKILL_LV", "needs %s at %d"}};
  CClientCharNPC* herb = make("herb", 3, 104);
  herb->setLevel(7);
  game_->m_ptMouse[0] = 30;
  game_->m_ptMouse[1] = 40;
  struct Case {
    int32_t state;
    std::string prompt;
  } cases[] = {
      {kGatherProfessionUnknown, "prompt 30,40 [herb|FFFFFFFF]"},
      {kGatherProfessionMissing, "prompt 30,40 [herb|FFFFFFFF] [needs Herbalism|FF0000FF]"},
      {kGatherProfessionShort, "prompt 30,40 [herb|FFFFFFFF] [needs Herbalism at 7|FF0000FF]"},
      {kGatherProfessionEnough, "prompt 30,40 [herb|FFFFFFFF] [needs Herbalism at 7|00FF00FF]"},
  };
  hover(herb);
  for (const Case& c : cases) {
    port_.gatherState = c.state;
    game_->resetMouseOpCursor();
    EXPECT_EQ(port_.take(), std::vector<std::string>{c.prompt});
  }
  // A shop has no tooltip; the manor's prompt of the NPC's id shows when
  // the scripts give one.
  orvix::script::regKernelFunctions(lua_);
  script(
      "Manor = {Manager_c = {getNpcPrompt = function(id) "
      "if id._Key == 9 then return 'my farm' end end}}");
  CClientCharNPC* farm = make("shop", 3, 12);
  farm->MPID = bxMPID{9, 2};
  hover(farm);
  game_->resetMouseOpCursor();
  EXPECT_EQ(port_.take(), std::vector<std::string>{"prompt 30,40 [my farm|FFFFFFFF]"});
}

// The same mode again changes nothing, not even the cursor; a new mode
// with the interface flag hides the mode dialogs, the tooltip and menus.
TEST_F(GameCursorTest, SettingTheCurrentModeAgainChangesNothing) {
  script(
      "hidden = {} PK = {PKModeDlg = {hide = function(self) hidden[#hidden + 1] = 'pk' end}}"
      " Difficulty = {hide = function(self) hidden[#hidden + 1] = 'difficulty' end}");
  game_->SetMouseOperation(5, true);
  EXPECT_EQ(cursors_, std::vector<int32_t>{10});
  EXPECT_EQ(port_.take(), (std::vector<std::string>{"hidePrompt", "hidePopMenus"}));
  EXPECT_EQ(evaluate("return table.concat(hidden, ',')"), "pk,difficulty");
  EXPECT_EQ(game_->m_bMouseOperationPending, 1);
  game_->SetMouseOperation(5, true);
  game_->SetMouseOperation(5, false);
  EXPECT_EQ(cursors_, std::vector<int32_t>{10});
  EXPECT_TRUE(port_.take().empty());
  EXPECT_EQ(evaluate("return #hidden"), "2");
  // Without the flag nothing is hidden and nothing becomes pending.
  game_->SetMouseOperation(0, true);
  game_->SetMouseOperation(12, false);
  EXPECT_EQ(game_->m_bMouseOperationPending, 0);
  EXPECT_TRUE(port_.take().empty());
  EXPECT_EQ(luaL_dostring(lua_, "hidden = nil"), 0);
}

// An empty hover in mode 0 shows the arrow and calls "homeNpcDelEffect",
// whose call is logged when it took more than 4 ms; the tooltip hides.
TEST_F(GameCursorTest, AnEmptyHoverLogsASlowHomeEffectCall) {
  script("function homeNpcDelEffect() end");
  for (uint32_t step : {4u, 5u}) {
    SCOPED_TRACE(step);
    tickStep_ = step;
    log_.clear();
    cursors_.clear();
    game_->onMouseMove(10, 10, 1, 0, 0, 0);
    EXPECT_EQ(logged("[lua homeNpcDelEffect ticks = " + std::to_string(step) + "\r\n"),
              step > 4 ? 1u : 0u);
    EXPECT_EQ(cursors_, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(port_.take(), std::vector<std::string>{"hidePrompt"});
  }
  tickStep_ = 0;
}

// A hovered lansquenet stands 0.1 higher until the hover leaves it.
TEST_F(GameCursorTest, AHoveredLansquenetIsLiftedUntilTheHoverLeaves) {
  CClientCharBase* soldier = make("soldier", 6);
  soldier->_vPosition = {1.0f, 2.0f, 3.0f};
  game_->hoverCharacter(soldier, false);
  EXPECT_NEAR(soldier->_vPosition.y, 2.1f, 1e-5f);
  game_->hoverCharacter(soldier, true);
  EXPECT_NEAR(soldier->_vPosition.y, 2.1f, 1e-5f);
  game_->hoverCharacter(nullptr, false);
  EXPECT_NEAR(soldier->_vPosition.y, 2.0f, 1e-5f);
  EXPECT_EQ(game_->m_pHilightChar, nullptr);
}

}  // namespace
}  // namespace cvgame::world::test
