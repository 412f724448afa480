// A player's face and action (426) in the running client: with the
// characters' points and the emote handlers installed as the program
// installs them, the message reaches the action grid through the game's
// message table, plays the action on the player and writes the face to
// the engine model of the player; a face of -1 keeps the model's variant,
// and a player the game does not know changes nothing.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>
#include <string>

#include "client/characters/char_effects.h"
#include "client/characters/char_kind_points.h"
#include "client/data/item_texts.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/social/emote_dialog.h"
#include "client/dialogs/social/face_dialog.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/emote_messages.h"
#include "client/game/world/game_fakes.h"
#include "client/game/world/game_fixture.h"
#include "client/shell/char_effects_wiring.h"
#include "client/shell/emote_wiring.h"
#include "orvix/engine/character/character_player.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/kernel/object_factory.h"
#include "script/lua_manager.h"

namespace client::shell {
namespace {

using cvgame::world::test::NotedPlayer;
using orvix::kernel::bxMPID;

class FaceActionWiringTest : public cvgame::world::test::HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    textsBefore_ = cvdata::GetItemTextWorld();
    WireCharacterEffects();
    WireEmotes();
    player_ = addPlayer("other", 7);
    player_->_nAvatarKind = 1;
    // The engine's player model class, whatever ran before in this process.
    q5Kernel_GetKernelServer()->GetFactory()->UnregisterObjectType("CharacterPlayer");
    q5Kernel_RegisterObjectType(
        "CharacterPlayer", &orvix::engine::createEngineObject<orvix::engine::CharacterPlayer>,
        &orvix::engine::destroyEngineObject<orvix::engine::CharacterPlayer>,
        &orvix::engine::CharacterPlayer::CharacterPlayer_ScriptInterface::instance());
    player_->_model =
        orvix::utils::AutoRef<orvix::engine::Character>(q5Kernel_CreateObject("CharacterPlayer"));
    model_ = dynamic_cast<orvix::engine::CharacterPlayer*>(player_->_model.get());
    ASSERT_NE(model_, nullptr);
    ASSERT_EQ(evaluate("calls = {} actor = {spell = function(self, v) "
                       "table.insert(calls, 'spell') end} return 'ok'"),
              "ok");
    player_->_objActor = LuaManager::getInstance()->getGlobals()["actor"];
  }
  void TearDown() override {
    player_->_objActor = luabind::object();
    player_->_model = orvix::utils::AutoRef<orvix::engine::Character>();
    evaluate("actor = nil calls = nil return 'ok'");
    client::dialogs::LinkFaceMessages(false);
    client::dialogs::LinkEmoteMessages(false);
    client::dialogs::CDlgFace::destroy();
    client::dialogs::Neighbours().clear();
    cvdata::GetItemTextWorld() = textsBefore_;
    client::characters::setCharEffects(nullptr);
    client::characters::setCharKindPoints(nullptr);
    HeadlessGameTest::TearDown();
  }
  // 426 for the player with the key, through the game's message table.
  bool faceAction(uint32_t key, int8_t face, int8_t action) {
    cvgame::msg::FaceAction message;
    message.player.words[0] = key;
    message.player.words[1] = 1;
    message.face = face;
    message.action = action;
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(message, bytes);
    const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(cvgame::msg::kFaceAction);
    return row != nullptr && cvgame::handlers::processRow(*row, nullptr, bytes.data(),
                                                          static_cast<uint32_t>(bytes.size()));
  }
  std::string takeCalls() {
    return evaluate("local text = table.concat(calls, ' ') calls = {} return text");
  }

  cvdata::ItemTextWorld textsBefore_;
  NotedPlayer* player_ = nullptr;
  orvix::engine::CharacterPlayer* model_ = nullptr;
};

TEST_F(FaceActionWiringTest, TheFaceReachesTheEngineModelAndTheActionPlays) {
  const struct {
    uint32_t key;
    int8_t face, action;
    int32_t variant;
    const char* calls;
  } rows[] = {
      {7, 3, 5, 3, "spell"},   // face and action
      {7, -1, 5, 3, "spell"},  // no face: the variant stays
      {7, 2, -1, 2, ""},       // a face alone
      {8, 4, 5, 2, ""},        // a player the game does not know
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.key) + " " + std::to_string(row.face) + " " +
                 std::to_string(row.action));
    EXPECT_TRUE(faceAction(row.key, row.face, row.action));
    EXPECT_EQ(model_->modelVariant(), row.variant);
    EXPECT_EQ(player_->_nModelVariant, row.variant);
    EXPECT_EQ(takeCalls(), row.calls);
  }
}

}  // namespace
}  // namespace client::shell
