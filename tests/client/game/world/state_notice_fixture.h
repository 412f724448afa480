/*
 * Feeds encoded notices to a headless game and keeps what comes out of it in separate places: port
 * calls in recorder_, hints in notices_.shown, requests in connection_.requests and questions in
 * the open message boxes. A test usually builds a message, sends it through receive or receiveAt,
 * and compares those lists exactly. The map, the notice texts and the level names are filled
 * before the base set-up runs. The box list is static, so tear-down checks it and empties it
 * between tests.
 */
#pragma once
// The headless game object for the state notices: recording notices, a
// recording connection, a dialog port that notes the mail state, the
// item's stored place and the NPC service dialogs, a map with regions, and
// the toolkit's message boxes, which each test leaves closed.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <string_view>
#include <vector>

#include "client/characters/client_char_npc.h"
#include "client/data/maps/map_info.h"
#include "client/game/messages/notice_messages.h"
#include "entry_fixture.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/engine/gui/text_convert.h"
#include "player_notice_fixture.h"

namespace cvgame::world::test {

// Notes the state notices' operations as "port:<call>"; the item's place
// is taken while itemThere.
class RecordingNoticePort : public GameDialogPort {
 public:
  explicit RecordingNoticePort(Recorder& recorder) : recorder_(recorder) {}
  void smallMapMailState(int32_t newMails) override {
    note("mailState " + std::to_string(newMails));
  }
  bool setItemPlace(uint8_t slot, uint16_t mapId, float x, float y, float z) override {
    // Noted before the answer is given, so a refused place leaves its line too. The casts cut
    // toward zero: 50.9 would read as 50, so the tests keep to whole coordinates.
    note("itemPlace " + std::to_string(slot) + " " + std::to_string(mapId) + " " +
         std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)) + "," +
         std::to_string(static_cast<int>(z)));
    return itemThere;
  }
  void closeNpcService(std::string_view role) override {
    note(std::string(npcServiceCloses(role) ? "close " : "hide ") + std::string(role));
  }
  void closeManufactureWhenDone() override { note("manufacture closes when done"); }

  // What setItemPlace answers; false plays the empty slot, for which the home point notice returns
  // -1.
  bool itemThere = true;

 private:
  void note(const std::string& call) { recorder_.note("port:" + call); }
  Recorder& recorder_;
};

// Map 1 holds the meadow (0..100 along x and z) with the mill inside it.
inline constexpr const char* kHomeRegions = R"xml(<root>
  <region index="1" boundingbox="0,-10,0,100,100,100" name="Meadow">
    <region index="2" boundingbox="40,-10,40,60,100,60" name="Mill"/>
  </region>
</root>)xml";

class StateNoticeTest : public WorldEntryTest {
 protected:
  void SetUp() override {
    orvix::engine::RegisterGUIClasses();
    const int32_t screen[4] = {0, 0, 800, 600};
    orvix::engine::GUIManager::instance().setRect(screen);
    TiXmlDocument document;
    document.Parse(kHomeRegions);
    ASSERT_TRUE(map_.regions.initRegions(document.RootElement()));
    map_.id = 1;
    // The %s takes the summoner's name, so a summons from Ann asks "Ann summons you".
    notices_.texts["SUMMON_REQUEST"] = "%s summons you";
    notices_.texts["PLAYER_ENTER_IMPL_HAVERECORD"] = "Keep the saved instance?";
    notices_.levels = {{1, "Valley"}, {7, "Crypt"}};
    WorldEntryTest::SetUp();
    client::view::SetGameStage(client::view::GAMESTAGE_GAME);
    // Drops what the set-up itself recorded, since the tests compare the whole list of calls.
    recorder_.calls.clear();
  }
  void TearDown() override {
    WorldEntryTest::TearDown();
    EXPECT_TRUE(orvix::engine::CMsgBox::openBoxes().empty()) << "the boxes go with the game";
    // The expectation above does not stop the test, so leftover boxes are destroyed here and
    // cannot show up in the next one. The loop relies on destroyDialog taking the box off the open
    // list.
    while (!orvix::engine::CMsgBox::openBoxes().empty())
      orvix::engine::CDlgMgr::instance().destroyDialog(orvix::engine::CMsgBox::openBoxes().front());
    // The services hand out a pointer to map_, so its regions stay loaded until the base tear-down
    // has run.
    map_.unload();
  }
  void addServices(GameServices& services) override {
    services.notices = &notices_;
    services.dialogPort = &port_;
    // Any id but 1 gives null, which is how a test reaches a map without level data, such as map
    // 3.
    services.mapRecord = [this](int32_t mapId) { return mapId == 1 ? &map_ : nullptr; };
  }

  template <typename Message>
  static msg::Bytes encoded(const Message& message) {
    msg::Bytes bytes;
    msg::encode(message, bytes);
    return bytes;
  }
  // The message cut or grown (with zeros) to the length.
  int receiveAt(msg::Bytes bytes, size_t length) {
    // The vector is a copy, so the caller can send the same message at several lengths.
    bytes.resize(length, 0);
    return receive(bytes);
  }
  NotedUser* addUser() {
    auto* user = new NotedUser(recorder_, "me", bxMPID{5, 1});
    game_->addPlayer(user);
    game_->setUser(user);
    return user;
  }
  client::characters::CClientCharNPC* addNpc(uint32_t key) {
    auto* npc = new client::characters::CClientCharNPC;
    // The index 2 is part of the NPC's identity: a notice must carry {40, 2} to reach the NPC
    // added with key 40.
    npc->MPID = bxMPID{key, 2};
    npc->_nNPCType = 1;
    game_->addNPC(npc);
    return npc;
  }
  // The requests sent, each as its bytes.
  std::vector<msg::Bytes> requests() const {
    std::vector<msg::Bytes> sent;
    for (const auto& request : connection_.requests) sent.push_back(request.bytes);
    return sent;
  }
  static std::string textOf(const orvix::engine::CMsgBox* box) {
    return orvix::engine::WideToInternal(box->text().c_str());
  }
  static std::vector<orvix::engine::CMsgBox*> boxes() {
    // A snapshot, oldest box first. Answering a box changes the open list but not this copy, so a
    // pointer kept from it must not be used once its box is gone.
    return {orvix::engine::CMsgBox::openBoxes().begin(), orvix::engine::CMsgBox::openBoxes().end()};
  }
  static msg::VipSummonRequest summons(const char* name, uint32_t first, float x) {
    msg::VipSummonRequest request;
    request.first = first;
    msg::setFieldText(request.summoner, sizeof request.summoner, name);
    msg::setFieldText(request.place, sizeof request.place, "court");
    // The numbers differ from field to field so that a swapped one shows in the answer, where 11
    // is expected at byte 28, 13 at byte 48 and 15 at byte 72.
    request.words[0] = 11;
    request.words[1] = 12;
    request.position[0] = x;
    request.position[1] = 2.0f;
    request.position[2] = 3.0f;
    request.more[0] = 13;
    request.more[1] = 14;
    msg::setFieldText(request.tail, sizeof request.tail, "tail");
    request.last = 15;
    return request;
  }

  cvdata::MapInfo map_;
  RecordingNotices notices_;
  RecordingNoticePort port_{recorder_};
};

}  // namespace cvgame::world::test
