#pragma once
// A local player made once the character classes are registered (so that
// its script object is a "ClientUser"), as the global "u", over kind points
// that keep its requests and a world that holds it. The script tables its
// bridges ask are removed after each test.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "request_points_fixture.h"
#include "zephrin/game_records.h"
#include "zephrin/item_script.h"
#include "zephrin/sms_script.h"

namespace cvchars::test {

// The player's data record (its level, experience and the equipment set
// it shows) as the equipment dialog keeps it.
struct RecordDialogs : client::characters::UserDialogs {
  zephrin::PlayerData record{};
  zephrin::PlayerData* playerData() override { return &record; }
};

class UserBridgesTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    static const bool registered = [] {
      lua_State* state = LuaManager::getInstance()->getMainState();
      if (luabind::type(luabind::globals(state)["Item"]) == LUA_TNIL)
        zephrin::registerItemScript(state);
      if (luabind::type(luabind::globals(state)["CSmsSetup"]) == LUA_TNIL)
        zephrin::registerSmsScript(state);
      return true;
    }();
    (void)registered;
    client::characters::setCharKindPoints(&requests_);
    user_ = std::make_unique<client::characters::CClientCharUser>(0);
    world_.user = user_.get();
    luabind::globals(L)["u"] = luabind::object(L, user_.get());
  }
  void TearDown() override {
    client::characters::setUserDialogs(nullptr);
    EXPECT_TRUE(
        run("u = nil; RankingCharts = nil; Sociality = nil; PlayerExtData = nil; "
            "Encourage = nil; ItemManager = nil; MERCENARY = nil; Pray = nil; EXT = nil; "
            "collectgarbage()"));
    world_.user = nullptr;
    user_.reset();
    KindTest::TearDown();
  }
  std::vector<std::string> sent() { return std::exchange(requests_.requests, {}); }
  client::characters::CClientCharUser& user() { return *user_; }

  RequestPoints requests_;
  std::unique_ptr<client::characters::CClientCharUser> user_;
};

}  // namespace cvchars::test
