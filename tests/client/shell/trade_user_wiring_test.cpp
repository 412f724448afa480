// The goods' trade user over the local player: the adapter answers the
// player's discount, database id, reputation rank and script values while
// its source gives one and the neutral values once it gives none, and the
// goods' trade user is the adapter only while there is a player.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include "client/characters/actor_lua_script.h"
#include "client/characters/character_script.h"
#include "client/characters/client_char_user.h"
#include "client/data/trade_ui/goods_ui.h"
#include "client/shell/trade_user_wiring.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/character/icharacter.h"
#include "orvix/engine/node_script.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "script/object_script.h"
#include "support/gui_script_support.h"

namespace client::shell {
namespace {

using client::characters::CClientCharUser;

class TradeUserWiringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    L = orvix::test::GuiScriptState();
    // The player's script class and the classes it derives from.
    static lua_State* registered = nullptr;
    if (registered != L) {
      orvix::script::regObjectScript(L);
      orvix::script::regMathTypes(L);
      orvix::engine::registerNodeScripts(L);
      orvix::engine::RegisterCharacterScripts(L);
      orvix::engine::RegisterCharacterNodeScripts(L);
      client::characters::regActorLua();
      client::characters::regCharacterLua();
      registered = L;
    }
    orvix::test::RunGuiScript(
        "tradeActor = {_tReputationManager = {getReputationRank = function(self, faction)"
        " return faction == 7 and 3 or 1 end}}");
    user_.DBID = 4242;
    user_.setShopDiscount(0.25f);
    user_._objActor = luabind::globals(L)["tradeActor"];
  }
  void TearDown() override {
    InstallTradeUser(nullptr);
    user_._objActor = luabind::object();
    orvix::test::RunGuiScript("tradeActor = nil");
  }

  lua_State* L = nullptr;
  CClientCharUser user_{0};
  CClientCharUser* current_ = nullptr;
};

TEST_F(TradeUserWiringTest, TheAdapterAnswersForThePlayerWhileThereIsOne) {
  LocalTradeUser adapter([this] { return current_; });
  struct Case {
    const char* name;
    CClientCharUser* player;
    float discount;
    uint32_t databaseId;
    int32_t rank7, rank2;
  } cases[] = {
      {"the player", &user_, 0.25f, 4242, 3, 1},
      {"no player", nullptr, 0.0f, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    current_ = c.player;
    EXPECT_EQ(adapter.user(), c.player);
    EXPECT_FLOAT_EQ(adapter.shopDiscount(), c.discount);
    EXPECT_EQ(adapter.databaseId(), c.databaseId);
    EXPECT_EQ(adapter.reputationRank(7), c.rank7);
    EXPECT_EQ(adapter.reputationRank(2), c.rank2);
    const luabind::object script = adapter.scriptObject();
    const luabind::object actor = adapter.actorTable();
    if (c.player == nullptr) {
      EXPECT_FALSE(script.is_valid());
      EXPECT_FALSE(actor.is_valid());
      continue;
    }
    ASSERT_EQ(luabind::type(script), LUA_TUSERDATA);
    EXPECT_EQ(luabind::object_cast<CClientCharUser*>(script), &user_);
    EXPECT_TRUE(actor == luabind::globals(L)["tradeActor"]);
  }
}

TEST_F(TradeUserWiringTest, TheGoodsTradeUserFollowsThePlayer) {
  InstallTradeUser([this] { return current_; });
  EXPECT_EQ(cvdata::GetTradeUser(), nullptr) << "installed without a player";
  current_ = &user_;
  FollowTradeUser();
  ASSERT_EQ(cvdata::GetTradeUser(), &TradeUser());
  EXPECT_EQ(cvdata::GetTradeUser()->databaseId(), 4242u);
  // The player goes: the adapter answers neutrally at once, and the trade
  // user is none from the next follow on.
  current_ = nullptr;
  EXPECT_EQ(cvdata::GetTradeUser()->databaseId(), 0u);
  FollowTradeUser();
  EXPECT_EQ(cvdata::GetTradeUser(), nullptr);
  current_ = &user_;
  InstallTradeUser(nullptr);
  EXPECT_EQ(cvdata::GetTradeUser(), nullptr) << "no source";
}

}  // namespace
}  // namespace client::shell
