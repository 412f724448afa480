// The right button in the game view: the view's right press cancels every
// mouse operation but 28 (25 first loses its area effects); a release
// without a drag is a right click on the hovered character (an attack on a
// hostile one, a player's menu or stall, an NPC the scripts take, a
// corpse's loot) or, on nothing, closes the quest log or the NPC dialog;
// Shift asks the loot list; a drag's release ends the drag instead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_player.h"
#include "view_input_fixture.h"

namespace cvgame::world::test {
namespace {

using client::characters::CClientCharBase;

constexpr uint32_t kLeftShift = 116;

class GameRightClickTest : public ViewInputTest {
 protected:
  void SetUp() override {
    ViewInputTest::SetUp();
    script(
        "heard = {} hostile = {} "
        "Actor = {isHostile = function(u, c) return hostile[c.name] end} "
        "Ai = {startAutoAttack = function(c, kind, flag) "
        "heard[#heard + 1] = 'attack ' .. c.name .. ' ' .. kind .. ' ' .. flag end} "
        "Common = {OnMouseRBClickNPC = function(n) heard[#heard + 1] = 'npc ' .. n.name "
        "return n.name == 'guard' end} "
        "LOOT = {getLootsList = function(c) heard[#heard + 1] = 'loot ' .. c.name end}");
  }
  void TearDown() override {
    EXPECT_EQ(luaL_dostring(lua_, "heard = nil hostile = nil"), 0);
    ViewInputTest::TearDown();
  }
  std::string heard() {
    const std::string text = evaluate("return table.concat(heard, ';')");
    EXPECT_EQ(luaL_dostring(lua_, "heard = {}"), 0);
    return text;
  }
  void rightClick(CClientCharBase* hovered) {
    game_->m_pHilightChar = hovered;
    game_->OnMouseRBClick(15, 25);
  }
};

TEST_F(GameRightClickTest, ARightClickOnNothingClosesTheQuestLogOrTheNpcDialog) {
  port_.questShown = true;
  npcShown_ = true;
  rightClick(nullptr);
  port_.questShown = false;
  rightClick(nullptr);
  npcShown_ = false;
  rightClick(nullptr);
  EXPECT_EQ(port_.take(), (std::vector<std::string>{"questLog hide", "npcDialog close"}));
}

TEST_F(GameRightClickTest, ARightClickOnACharacterActsByItsTypeAndHostility) {
  CClientCharBase* foe = make<client::characters::CClientCharPlayer>("foe", 0);
  foe->MPID = bxMPID{21, 1};
  script("hostile.foe = true");
  rightClick(foe);
  EXPECT_EQ(heard(), "attack foe 13 0");
  uint8_t type = 0, index = 0;
  bxMPID target;
  ASSERT_TRUE(user_->getTargetInfo(type, target, index));
  EXPECT_EQ(target, foe->MPID);
  // A friend's menu at the click; a friend in a stall gets no menu.
  CClientCharBase* friendly = make<client::characters::CClientCharPlayer>("friend", 0);
  rightClick(friendly);
  friendly->_eState = 10;
  rightClick(friendly);
  EXPECT_EQ(port_.take(), std::vector<std::string>{"playerMenu friend 15,25"});
  // A set mode stops the click on a player.
  game_->m_nMouseOperation = 5;
  rightClick(foe);
  EXPECT_EQ(heard(), "");
  game_->m_nMouseOperation = 0;
  // An NPC the scripts take stops there; Shift asks the loot list of a
  // character the click did not stop at.
  view_.heldKeys_ = {kLeftShift};
  rightClick(make("guard", 3, 40));
  rightClick(make("keeper", 3, 12));
  rightClick(foe);
  EXPECT_EQ(heard(), "npc guard;npc keeper;loot keeper;attack foe 13 0");
  // Mode 28 and a locked user take no right click.
  game_->m_nMouseOperation = 28;
  rightClick(make("keeper", 3, 12));
  game_->m_nMouseOperation = 0;
  game_->m_bUserInputLocked = 1;
  rightClick(foe);
  EXPECT_EQ(heard(), "");
}

// The view's right press: a running operation other than 28 is cancelled
// (pending flag and cursor with it), 28 goes on to the press.
TEST_F(GameRightClickTest, TheViewsRightPressCancelsEveryModeButTheEmissionTrack) {
  for (int32_t mode : {1, 5, 11, 18, 25, 33}) {
    SCOPED_TRACE(mode);
    game_->SetMouseOperation(mode, true);
    ASSERT_EQ(game_->mouseOperation(), mode);
    if (mode == 25) game_->endMouseOperation();
    game_->cancelMouseOperation();
    EXPECT_EQ(game_->getMouseOperation(), 0);
    EXPECT_EQ(game_->m_bMouseOperationPending, 0);
    EXPECT_EQ(cursors_.back(), 1);
  }
  game_->m_nMouseOperation = 28;
  EXPECT_EQ(game_->mouseOperation(), 28);
}

}  // namespace
}  // namespace cvgame::world::test
