// The local player's record as the client's user dialogs give it: the
// game object's copy of the world entry's record, none without a game
// object; the other rows stay silent.
#include <gtest/gtest.h>

#include <cstring>

#include "client/characters/user_dialogs.h"
#include "client/game/world/game_fixture.h"
#include "client/shell/user_record_wiring.h"
#include "zephrin/game_records.h"

namespace client::shell {
namespace {

class UserRecordWiringTest : public cvgame::world::test::HeadlessGameTest {
 protected:
  void TearDown() override {
    client::characters::setUserDialogs(nullptr);
    HeadlessGameTest::TearDown();
  }
};

TEST_F(UserRecordWiringTest, TheRecordIsTheGameObjectsCopyOfTheWorldEntrys) {
  EXPECT_EQ(client::characters::userDialogs().playerData(), nullptr);
  WireUserRecord();
  zephrin::PlayerData* data = client::characters::userDialogs().playerData();
  ASSERT_EQ(data, game_->userRecord());
  // The record's bytes are the ones the world entry copies in.
  const uint32_t dbid = 42;
  std::memcpy(game_->userProperty(), &dbid, sizeof dbid);
  std::memcpy(game_->userProperty() + 6, "Sample", 7);
  EXPECT_EQ(data->nDBID, 42);
  EXPECT_STREQ(data->name, "Sample");
  // A whole record written through it replaces the game's.
  zephrin::PlayerData written{};
  written.Level = 12;
  *data = written;
  EXPECT_EQ(game_->userRecord()->Level, 12);
  EXPECT_EQ(game_->userRecord()->nDBID, 0);
  // The other rows keep their neutral answers.
  EXPECT_EQ(client::characters::userDialogs().equipItem(0), nullptr);
  game_.reset();
  EXPECT_EQ(client::characters::userDialogs().playerData(), nullptr);
}

}  // namespace
}  // namespace client::shell
