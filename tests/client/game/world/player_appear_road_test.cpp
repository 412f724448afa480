// Other players coming into view and leaving it through their messages:
// the first sight asks for the detail pack and the equipment, a return
// with unchanged stamps asks for the equipment alone and takes the cached
// pack, the detail pack's refusals, the user's own disappearance, a second
// hand-over to the fade-out list, and a long frame that skips the fades.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/game/messages/appear_messages.h"
#include "player_appear_fixture.h"

namespace cvgame::world::test {
namespace {

class PlayerAppearRoadTest : public AppearingPlayerTest {
 protected:
  void SetUp() override {
    AppearingPlayerTest::SetUp();
    game_ = nullptr;
    GameServices connected = services();
    connected.connection = &connection_;
    game_ = std::make_unique<CGame>(connected);
    client::view::SetGameStage(client::view::GAMESTAGE_GAME);
    // The fixture's player went with the first game object.
    player_ = nullptr;
    luabind::globals(lua_)["ANN"] = luabind::object();
  }
  cvgame::msg::Bytes appear(uint32_t key, uint32_t databaseId, uint32_t detailStamp,
                            uint32_t equipStamp) {
    cvgame::msg::PlayerOtherAppear record;
    record.player.words[0] = key;
    record.player.words[1] = 1;
    record.databaseId = databaseId;
    record.detailStamp = detailStamp;
    record.equipStamp = equipStamp;
    record.position[0] = 3.0f;
    record.hp = 40;
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(record, bytes);
    return bytes;
  }
  cvgame::msg::Bytes disappear(uint32_t key) {
    cvgame::msg::PlayerDisappear record;
    record.player.words[0] = key;
    record.player.words[1] = 1;
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(record, bytes);
    return bytes;
  }
  // A detail pack of the database id: level 12, maximum HP 90, the name and
  // the three values the player keeps.
  Bytes detail(uint32_t databaseId, const std::string& name) {
    Bytes pack = detailPack({{0, nameSection(name)}});
    pack[0] = 1327 & 0xFF;
    pack[1] = 1327 >> 8;
    std::memcpy(pack.data() + 2, &databaseId, 4);
    pack[24] = 12;
    pack[43] = 90;
    pack[27] = 40;  // pose value
    pack[67] = 0x34;
    pack[70] = 0x12;  // second player value 0x12000034
    pack[77] = 5;     // script value
    return pack;
  }
  int handle(uint16_t id, const Bytes& message) {
    return game_->handleMessage(id, nullptr, message.data(), static_cast<uint32_t>(message.size()));
  }
  // The ids of the requests sent, and the database id each names.
  std::vector<std::string> requests() {
    std::vector<std::string> out;
    for (const auto& bytes : connection_.sent) {
      uint16_t id = 0;
      uint32_t databaseId = 0;
      if (bytes.size() == 6) {
        std::memcpy(&id, bytes.data(), 2);
        std::memcpy(&databaseId, bytes.data() + 2, 4);
      }
      out.push_back(std::to_string(id) + ":" + std::to_string(databaseId));
    }
    return out;
  }

  RecordingConnection connection_{recorder_};
};

TEST_F(PlayerAppearRoadTest, AFirstSightAsksForBothAndAReturnWithTheSameStampsForItsEquipment) {
  ASSERT_EQ(handle(282, appear(20, 500, 1, 1)), 0);
  CClientCharPlayer* first = game_->LookupPlayer(bxMPID{20, 1});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getDBID(), 500u);
  EXPECT_FLOAT_EQ(first->_vPosition.x, 3.0f);
  EXPECT_EQ(game_->m_mapFadeIn.count(first), 1u);
  EXPECT_EQ(requests(), (std::vector<std::string>{"1328:500", "1329:500"}));
  // The detail pack arrives and is applied; then the scripts hear of the
  // player's PK value and its appearance.
  first->_nPKValue = 7;
  ASSERT_EQ(handle(1327, detail(500, "Dora")), 0);
  EXPECT_EQ(scriptCalls(), (std::vector<std::string>{"name,?", "pk,?,7", "peerage,?"}));
  EXPECT_EQ(first->Name, "Dora");
  EXPECT_EQ(first->getLevel(), 12);
  EXPECT_EQ(first->getMaxHP(), 90);
  EXPECT_EQ(first->_cPoseValue, 40);
  EXPECT_EQ(first->_nPlayerValue, 0x12000034u);
  EXPECT_EQ(first->_cScriptValue, 5);
  // It leaves and comes back with the same stamps: a new object takes the
  // cached pack, and the detail pack is not asked for again. Its equipment
  // is, although its stamp is unchanged: the disappearance cleared the
  // player's equipment list ("ItemManager.clearEquipList") and the new
  // object has none. Over appear, leave and return: one 1328, two 1329.
  ASSERT_EQ(handle(287, disappear(20)), 0);
  EXPECT_EQ(game_->LookupPlayer(bxMPID{20, 1}), nullptr);
  connection_.sent.clear();
  ASSERT_EQ(handle(282, appear(20, 500, 1, 1)), 0);
  CClientCharPlayer* again = game_->LookupPlayer(bxMPID{20, 1});
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Name, "Dora");
  EXPECT_EQ(again->getMaxHP(), 90);
  EXPECT_EQ(again->_cScriptValue, 5);
  EXPECT_EQ(requests(), (std::vector<std::string>{"1329:500"}));
  // Still in view, a changed detail stamp asks for the detail alone.
  connection_.sent.clear();
  ASSERT_EQ(handle(282, appear(20, 500, 2, 1)), 0);
  EXPECT_EQ(requests(), (std::vector<std::string>{"1328:500"}));
}

TEST_F(PlayerAppearRoadTest, RefusedRecordsAndPacksChangeNothing) {
  Bytes shortRecord = appear(20, 500, 1, 1);
  shortRecord.pop_back();
  EXPECT_EQ(handle(282, shortRecord), -1);
  EXPECT_EQ(game_->LookupPlayer(bxMPID{20, 1}), nullptr);
  EXPECT_TRUE(connection_.sent.empty());
  // A pack of an uncached player, and one too short.
  EXPECT_EQ(handle(1327, detail(777, "Eve")), -1);
  EXPECT_EQ(logged("[CGame::updatePlayerAppearDetail] <C> <qorwen> player <777> not found in "
                   "cache pack!\r\n"),
            1u);
  EXPECT_EQ(handle(1327, Bytes(77, 0)), -1);
  EXPECT_EQ(logged("[CGame::updatePlayerAppearDetail] <C> <qorwen> pack size error!\r\n"), 1u);
  // A stored pack stays when a later one is refused.
  ASSERT_EQ(handle(282, appear(20, 500, 1, 1)), 0);
  ASSERT_EQ(handle(1327, detail(500, "Dora")), 0);
  Bytes tooLong = detail(500, "Zed");
  tooLong.resize(764);
  EXPECT_EQ(handle(1327, tooLong), -1);
  game_->applyPlayerAppearDetail(500);
  EXPECT_EQ(game_->LookupPlayer(bxMPID{20, 1})->Name, "Dora");
}

TEST_F(PlayerAppearRoadTest, DisappearingTheUserItselfAndHandingOverTwice) {
  auto* user = new NotedUser(recorder_, "me", bxMPID{1, 1});
  game_->addPlayer(user);
  game_->setUser(user);
  EXPECT_EQ(handle(287, disappear(1)), 0);
  EXPECT_EQ(game_->getUser(), user);
  EXPECT_EQ(game_->LookupPlayer(bxMPID{1, 1}), user);
  // A character handed to the fade-out list twice is listed once.
  ASSERT_EQ(handle(282, appear(20, 500, 1, 1)), 0);
  CClientCharPlayer* other = game_->LookupPlayer(bxMPID{20, 1});
  game_->addDisappearChar(other);
  game_->addDisappearChar(other);
  EXPECT_EQ(game_->m_listFadeOut.size(), 1u);
  EXPECT_EQ(logged("[CGame::addDisappearChar]: add again! char type<1>, id<20>, name<>, \r\n"), 1u);
  game_->m_mapPlayer.erase(bxMPID{20, 1});
}

TEST_F(PlayerAppearRoadTest, AfterALongFrameLeavingCharactersGoAtOnceWithEveryFadingOne) {
  NotedPlayer* fading = addPlayer("fading", 30);
  NotedPlayer* leaving = addPlayer("leaving", 31);
  game_->m_mapPlayer.erase(fading->getMPID());
  game_->addDisappearChar(fading);
  EXPECT_EQ(recorder_.count("delete fading"), 0u);
  game_->m_fLastFrameSeconds = 1.0f;
  ASSERT_EQ(handle(287, disappear(31)), 0);
  EXPECT_EQ(recorder_.count("delete leaving"), 1u);
  EXPECT_EQ(recorder_.count("delete fading"), 1u);
  EXPECT_TRUE(game_->m_listFadeOut.empty());
  (void)leaving;
  // And an appearance after a long frame shows every fading-in one at once.
  game_->m_mapFadeIn[addPlayer("coming", 32)] = 0.1f;
  ASSERT_EQ(handle(282, appear(20, 500, 1, 1)), 0);
  EXPECT_TRUE(game_->m_mapFadeIn.empty());
}

}  // namespace
}  // namespace cvgame::world::test
