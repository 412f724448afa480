// A player's trade checks: whether the state allows trading, from the
// state-transition table that a script file on disk defines and that the
// process loads on first use, and whether the script's call-back lets an
// item be handed over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/characters/kind_points_fixture.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "script/lua_util.h"
#include "support/temp_dir.h"
#include "zephrin/entity_fsm.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharPlayer;
using client::characters::CClientCharUser;

// Trading (17) by state: idle stays idle, state 3 moves on to 17, state 0
// is a next state like any other, the stall answers "no transition" (1),
// state 5 gives a text and state 7 has no entry, though another action
// leaves it.
constexpr char kStateTable[] =
    "STATE = { EntityFSM = {\n"
    "  [17] = { [2] = 2, [3] = 17, [6] = 0, [10] = 1, [5] = 'trade' },\n"
    "  [16] = { [7] = 2, [10] = 2 },\n"
    "} }\n";

class TradeCheckTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    static const bool loaded = [] {
      orvix::test::TempDir folder;
      std::ofstream(folder.file("state.lua"), std::ios::binary) << kStateTable;
      q5Kernel_GetKernelServer()->Initialize();  // false when already done
      q5Kernel_CreateDirectory("/trade");
      if (!q5Kernel_MountVFS("/trade", orvix::kernel::VFS_TYPE_PHYSICS, folder.root().c_str()))
        return false;
      const bool ran = LuaUtil::DoFile("/trade/state.lua");
      q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/trade");
      return ran && zephrin::EntityFSM::getInstance().loaded();
    }();
    ASSERT_TRUE(loaded);
  }
};

TEST_F(TradeCheckTest, TradingFollowsTheStateTable) {
  struct Case {
    int32_t state;
    bool allowed;
  } cases[] = {{2, true}, {3, true}, {6, true}, {10, false}, {5, false}, {7, false}, {12, false}};
  CClientCharPlayer player(0);
  CClientCharUser user(0);
  for (CClientCharPlayer* p : {&player, static_cast<CClientCharPlayer*>(&user)}) {
    for (const Case& k : cases) {
      p->_eState = k.state;
      EXPECT_EQ(p->canTrade(), k.allowed) << "state " << k.state << " type " << p->GetCharType();
      EXPECT_EQ(p->_eState, k.state) << "asking changes no state";
    }
  }
  // The same table answers the other actions: only trading is checked.
  player._eState = 7;
  EXPECT_NE(player.canDoActionInState(16), 1);
  EXPECT_FALSE(player.canTrade());
}

TEST_F(TradeCheckTest, ItemTradeHandsTheActorAndIndexToTheCallBack) {
  ASSERT_TRUE(
      run("CallBack = { canItemTrade = function(a, i) rec(a, i) "
          "if i == 9 then error('nine') end return i < 5 end }"));
  CClientCharPlayer p(0);
  luabind::globals(L)["A"] = p._objActor;
  EXPECT_TRUE(p.canItemTrade(4));
  EXPECT_FALSE(p.canItemTrade(5));
  log_.clear();
  EXPECT_TRUE(p.canItemTrade(9));  // an error lets the item go
  EXPECT_EQ(calls(), (std::vector<std::string>{"A 4", "A 5", "A 9"}));
  EXPECT_EQ(linesWith(failureLine("CClientCharPlayer::canItemTrade", "")), 1);
}

TEST_F(TradeCheckTest, ItemTradeWithoutTheScriptStateLetsTheItemGo) {
  ASSERT_TRUE(run("CallBack = { canItemTrade = function(a, i) return false end }"));
  CClientCharPlayer p(0);
  ASSERT_FALSE(p.canItemTrade(1));
  EXPECT_EXIT(
      {
        LuaManager::getInstance()->shutdown();
        std::_Exit(p.canItemTrade(1) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace cvchars::test
