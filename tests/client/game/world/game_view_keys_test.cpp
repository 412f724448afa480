// The game view's keys besides Escape, by key, held modifiers and the
// chat input's focus: the mini-map's zoom, the private chat's send, the
// duel and give operations, the PK mode, Tab's remembered targets; on
// release Ctrl ends an operation, Alt+Z hides the interface, Alt+L starts
// the battle audience, Alt+X and F10 hide the other players and pets, and
// the movement keys clear their bits unless the chat input has the focus.
// A locked user or none takes no key.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "view_input_fixture.h"

namespace cvgame::world::test {
namespace {

constexpr uint32_t kAlt = 120, kCtrl = 117, kShift = 115;

struct KeyCase {
  const char* name;
  uint32_t key;
  std::set<uint32_t> held;
  bool up;  // a release instead of a press
  bool slotSelected, chatFocused;
  std::vector<std::string> port;
  const char* heard;  // the scripts' calls
  int32_t modeBefore, modeAfter;
  std::vector<int32_t> cursors;
  uint32_t flagsAfter;  // the input flags from 0x0F
};

const KeyCase kKeyCases[] = {
    {"numpad minus zooms out",
     84,
     {},
     false,
     false,
     false,
     {"zoom 1.25 [0.64, 1.953]"},
     "",
     0,
     0,
     {},
     15},
    {"numpad plus zooms in",
     85,
     {},
     false,
     false,
     false,
     {"zoom 0.8 [0.64, 1.953]"},
     "",
     0,
     0,
     {},
     15},
    {"Alt+S sends the chat", 62, {kAlt}, false, false, false, {}, "send", 0, 0, {}, 15},
    {"S alone sends nothing", 62, {}, false, false, false, {}, "", 0, 0, {}, 15},
    {"Alt+J duels", 53, {kAlt}, false, false, false, {}, "", 0, 19, {28}, 15},
    {"J alone", 53, {}, false, false, false, {}, "", 0, 0, {}, 15},
    {"Alt+A gives the selected item", 44, {kAlt}, false, true, false, {}, "", 0, 8, {9}, 15},
    {"Alt+A without a selected item", 44, {kAlt}, false, false, false, {}, "", 0, 0, {}, 15},
    {"Ctrl+A cycles the PK mode", 44, {kCtrl}, false, false, false, {}, "pk", 0, 0, {}, 15},
    {"Alt+Tab does nothing", 2, {kAlt, kShift}, false, false, false, {}, "", 0, 0, {}, 15},
    {"Ctrl up ends the operation", 117, {}, true, false, false, {}, "", 11, 0, {1}, 15},
    {"Ctrl up without an operation", 118, {}, true, false, false, {}, "", 0, 0, {}, 15},
    {"Alt+L up: the battle audience",
     55,
     {kAlt},
     true,
     false,
     false,
     {"hidePrompt", "hidePopMenus"},
     "hide",
     0,
     21,
     {1},
     15},
    {"W up clears up", 66, {}, true, false, false, {}, "", 0, 0, {}, 11},
    {"S up clears down", 62, {}, true, false, false, {}, "", 0, 0, {}, 7},
    {"A up clears left", 44, {}, true, false, false, {}, "", 0, 0, {}, 14},
    {"D up clears right", 47, {}, true, false, false, {}, "", 0, 0, {}, 13},
    {"W up with the chat focused", 66, {}, true, false, true, {}, "", 0, 0, {}, 15},
};

class GameViewKeysTest : public ViewInputTest {
 protected:
  void SetUp() override {
    ViewInputTest::SetUp();
    script(
        "heard = {} function P2PchatDoSend() heard[#heard + 1] = 'send' end "
        "PK = {nextPKMode = function() heard[#heard + 1] = 'pk' end, "
        "PKModeDlg = {hide = function(self) heard[#heard + 1] = 'hide' end}}");
  }
  void TearDown() override {
    EXPECT_EQ(luaL_dostring(lua_, "heard = nil"), 0);
    ViewInputTest::TearDown();
  }
  std::string heard() {
    const std::string text = evaluate("return table.concat(heard, ';')");
    EXPECT_EQ(luaL_dostring(lua_, "heard = {}"), 0);
    return text;
  }
};

TEST_F(GameViewKeysTest, EachKeyDoesItsRowsEffect) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.name);
    game_->m_nMouseOperation = c.modeBefore;
    game_->m_bMouseOperationPending = 0;
    game_->m_nInputFlags = 0x0F;
    view_.heldKeys_ = c.held;
    port_.slotSelected = c.slotSelected;
    chatFocused_ = c.chatFocused;
    cursors_.clear();
    if (c.up)
      game_->OnKeyUp(c.key);
    else
      game_->OnKeyDown(c.key);
    EXPECT_EQ(port_.take(), c.port);
    EXPECT_EQ(heard(), c.heard);
    EXPECT_EQ(game_->getMouseOperation(), c.modeAfter);
    EXPECT_EQ(cursors_, c.cursors);
    EXPECT_EQ(game_->m_nInputFlags, c.flagsAfter);
  }
}

// Alt+Z shows or hides the interface; Alt+X and F10 switch the other
// players and pets with their hints.
TEST_F(GameViewKeysTest, TheInterfaceAndTheOthersShowAndHideOnRelease) {
  view_.heldKeys_ = {kAlt};
  const bool shown = view_.guiRootShown();
  game_->OnKeyUp(69);
  EXPECT_EQ(view_.guiRootShown(), !shown);
  game_->OnKeyUp(69);
  EXPECT_EQ(view_.guiRootShown(), shown);
  game_->OnKeyUp(67);
  EXPECT_EQ(game_->m_bShowOtherPlayer, 0);
  game_->OnKeyUp(67);
  EXPECT_EQ(game_->m_bShowOtherPlayer, 1);
  EXPECT_EQ(notices_.shown,
            (std::vector<std::string>{"hint TIP_HIDE_OTHERPLAYER", "hint TIP_UNHIDE_OTHERPLAYER"}));
  view_.heldKeys_.clear();
  game_->OnKeyUp(106);
  EXPECT_EQ(game_->m_bShowOtherPet, 0);
  game_->OnKeyUp(106);
  EXPECT_EQ(game_->m_bShowOtherPet, 1);
}

// A dead user gives nothing; a missing chat function is logged.
TEST_F(GameViewKeysTest, TheGiveKeyRefusesADeadUserAndAMissingSendIsLogged) {
  port_.slotSelected = true;
  view_.heldKeys_ = {kAlt};
  user_->_eState = 7;
  game_->OnKeyDown(44);
  EXPECT_EQ(notices_.shown, std::vector<std::string>{"hint CAN_NOT_GIVE_WHEN_DEAD"});
  EXPECT_EQ(game_->getMouseOperation(), 0);
  user_->_eState = 2;
  script("P2PchatDoSend = nil");
  game_->OnKeyDown(62);
  EXPECT_EQ(logged("[CGame::OnKeyDown]: P2PchatDoSend is not function! \r\n"), 1u);
}

// A failing "PK.nextPKMode" is logged with the key's label, a failing
// "P2PchatDoSend" with its own name, and neither changes anything.
TEST_F(GameViewKeysTest, AFailingKeyScriptIsLogged) {
  script(
      "PK = {nextPKMode = function() error('no mode') end} "
      "function P2PchatDoSend() error('no chat') end");
  game_->m_nInputFlags = 0;
  view_.heldKeys_ = {kCtrl};
  game_->OnKeyDown(44);
  view_.heldKeys_ = {kAlt};
  game_->OnKeyDown(62);
  EXPECT_EQ(linesWith("call CGame::OnKeyDown."), 1u);
  EXPECT_EQ(linesWith("call P2PchatDoSend."), 1u);
  EXPECT_EQ(game_->getMouseOperation(), 0);
  EXPECT_EQ(game_->m_nInputFlags, 0u);
}

// Shift+Tab and Ctrl+Shift+Tab take the user's remembered targets back
// while they are still there.
TEST_F(GameViewKeysTest, TabWithShiftReselectsARememberedTarget) {
  auto* ann = new NotedPlayer(recorder_, "ann", bxMPID{7, 1});
  game_->addPlayer(ann);
  user_->_lastEnemyTarget = {ENTITY_PLAYER, 127, ann->MPID};
  user_->_lastTeamTarget = {ENTITY_PLAYER, 127, bxMPID{99, 1}};
  uint8_t type = 0, index = 0;
  bxMPID target;
  view_.heldKeys_ = {kShift, kCtrl};
  game_->OnKeyDown(2);
  const bxMPID gone{99, 1};
  EXPECT_FALSE(user_->getTargetInfo(type, target, index) && target == gone);
  view_.heldKeys_ = {kShift};
  game_->OnKeyDown(2);
  ASSERT_TRUE(user_->getTargetInfo(type, target, index));
  EXPECT_EQ(target, ann->MPID);
}

// The dialog toggles show a hidden dialog and hide a shown one; the world
// map opens at the player's map with (1, 1).
TEST_F(GameViewKeysTest, TheDialogTogglesShowAHiddenDialogAndHideAShownOne) {
  game_->toggleQuestDlg();
  port_.questShown = true;
  game_->toggleQuestDlg();
  game_->toggleWorldMap();
  port_.mapShown = true;
  game_->toggleWorldMap();
  game_->toggleProfessionDlg();
  EXPECT_EQ(port_.take(),
            (std::vector<std::string>{"questLog show", "questLog hide", "worldMap open 1,1",
                                      "worldMap hide", "profession toggle"}));
}

// Without a user, or while its input is locked, no key does anything.
TEST_F(GameViewKeysTest, ALockedUserTakesNoKey) {
  game_->m_bUserInputLocked = 1;
  view_.heldKeys_ = {kAlt};
  game_->OnKeyDown(53);
  game_->OnKeyUp(55);
  game_->OnKeyDown(84);
  EXPECT_EQ(game_->getMouseOperation(), 0);
  EXPECT_TRUE(port_.take().empty());
}

}  // namespace
}  // namespace cvgame::world::test
