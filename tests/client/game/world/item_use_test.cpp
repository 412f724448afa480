// The timed use of an item on the headless game object: the player plays
// its use, only the local player's timed use shows the wait bar with the
// use-complete notice as its completion, the end takes it away, a player
// not in view changes nothing, and cut messages are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/game/messages/item_use_messages.h"
#include "skill_fixture.h"

namespace cvgame::world::test {
namespace {

using namespace client::characters;
using cvgame::msg::Bytes;

TEST_F(SkillGameTest, AnItemUsePlaysItsActionAndOnlyTheUsersTimedUseShowsTheWaitBar) {
  CClientCharUser* me = user(1);
  CClientCharPlayer* ann = player("ann", 7);
  const std::string using_ = kActionMethodNames[27];
  const std::vector<std::string> waitBar = {"DlgWait:showProgress 2500",
                                            "DlgWait:completionSendsItemUseComplete 0"};
  struct Case {
    CClientCharBase* user;
    uint32_t useMs;
    std::string action;
    std::vector<std::string> dialogs;
    int32_t userState;
  } cases[] = {
      {me, 0, "me.spell,0", {}, 2},
      {me, 2500, "me." + using_ + ",0", waitBar, 5},
      {ann, 2500, "ann." + using_ + ",0", {}, 2},
      {ann, 0, "ann.spell,0", {}, 2},
  };
  for (const Case& c : cases) {
    me->_eState = 2;
    run("calls = {}");
    recorder_.calls.clear();
    EXPECT_EQ(handle(cvgame::msg::ItemUse{.user = wire(c.user->MPID), .useMs = c.useMs}), 0)
        << c.action;
    EXPECT_EQ(scriptsNoted(c.action.substr(0, c.action.find('.'))),
              std::vector<std::string>{c.action});
    EXPECT_EQ(noted("DlgWait:"), c.dialogs) << c.action;
    EXPECT_EQ(me->_eState, c.userState) << c.action;
  }
  // The bar's completion sends the bare notice.
  game_->sendItemUseComplete();
  ASSERT_EQ(connection_.requests.size(), 1u);
  EXPECT_EQ(connection_.requests[0].bytes, (std::vector<uint8_t>{773 & 0xFF, 773 >> 8}));
}

TEST_F(SkillGameTest, AnItemUseEndStandsThePlayerAndOnlyTheUsersClosesTheWaitBar) {
  CClientCharUser* me = user(1);
  CClientCharPlayer* ann = player("ann", 7);
  struct Case {
    CClientCharBase* user;
    std::string action;
    std::vector<std::string> dialogs;
    int32_t userState;
  } cases[] = {
      {ann, "ann.act_stand,0", {}, 5},
      {me, "me.act_stand,0", {"DlgWait:closeProgress 0"}, 2},
  };
  for (const Case& c : cases) {
    me->_eState = 5;
    run("calls = {}");
    recorder_.calls.clear();
    EXPECT_EQ(handle(cvgame::msg::ItemUseEnd{.user = wire(c.user->MPID)}), 0) << c.action;
    // Standing again may stop a running ability too; the stand comes first.
    const std::vector<std::string> played = scriptsNoted(c.action.substr(0, c.action.find('.')));
    ASSERT_FALSE(played.empty()) << c.action;
    EXPECT_EQ(played.front(), c.action);
    EXPECT_EQ(noted("DlgWait:"), c.dialogs) << c.action;
    EXPECT_EQ(me->_eState, c.userState) << c.action;
  }
}

// A player not in view, and messages shorter than their fields: nothing
// changes; the cut ones are refused with their decoder's line.
TEST_F(SkillGameTest, AnItemUseOfAPlayerNotInViewOrCutChangesNothing) {
  CClientCharUser* me = user(1);
  const cvgame::msg::Mpid stranger = wire(bxMPID{99, 1});
  me->_eState = 2;
  EXPECT_EQ(handle(cvgame::msg::ItemUse{.user = stranger, .useMs = 2500}), 0);
  EXPECT_EQ(handle(cvgame::msg::ItemUseEnd{.user = stranger}), 0);
  EXPECT_TRUE(noted("DlgWait:").empty());
  EXPECT_EQ(me->_eState, 2);
  struct Case {
    const char* name;
    Bytes bytes;
    size_t least;
  } cases[] = {
      {"GMA2C_ITEM_USE", bytesOf(cvgame::msg::ItemUse{.user = wire(me->MPID), .useMs = 2500}), 23},
      {"GMA2C_ITEM_USE_END", bytesOf(cvgame::msg::ItemUseEnd{.user = wire(me->MPID)}), 10},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.bytes.size(), c.least) << c.name;
    Bytes shorter(c.bytes.begin(), c.bytes.end() - 1);
    log_.clear();
    EXPECT_EQ(handleBytes(shorter), -1) << c.name;
    EXPECT_EQ(logged(std::string("[") + c.name + "] bad length " + std::to_string(shorter.size()) +
                     "\r\n"),
              1u)
        << c.name;
  }
  EXPECT_TRUE(noted("DlgWait:").empty());
  EXPECT_EQ(me->_eState, 2);
}

}  // namespace
}  // namespace cvgame::world::test
