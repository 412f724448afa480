#pragma once
// The inventory's server messages on the headless inventory: a user (and
// another player) in the game, the game stage set to the game, the magic
// effects, the quest counting, the beginners' guide and item event 17
// recorded, and the messages built from their records. Everything goes
// back at the end: the stage, the points, the guide, the event handler and
// the queued events.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/char_kind_points.h"
#include "client/data/string_res.h"
#include "client/game/messages/inventory_messages.h"
#include "client/scripts/cached_functions.h"
#include "client/view/view_services.h"
#include "inventory_fixture.h"
#include "script/event_dispatcher.h"
#include "support/hit_effect_peers.h"

namespace client::dialogs::test {

using Bytes = std::vector<uint8_t>;

template <class Message>
Bytes Encoded(const Message& message) {
  Bytes bytes;
  cvgame::msg::encode(message, bytes);
  return bytes;
}

// The compact form of a record.
inline Bytes CompactOf(const zephrin::Item& item) {
  zephrin::CompactItem compact{};
  const int32_t size = item.encode(compact, false);
  return Bytes(compact.begin(), compact.begin() + size);
}

inline constexpr orvix::kernel::bxMPID kUserId{7, 1};
inline constexpr orvix::kernel::bxMPID kOtherId{9, 1};
inline constexpr cvgame::msg::Mpid kUserMpid{{7, 1}};
inline constexpr cvgame::msg::Mpid kOtherMpid{{9, 1}};

// The effects the magic effect table places: the local player's quality
// results on its bone, another's quality effect in the world.
class EffectRecorder : public client::characters::CharKindPoints {
 public:
  std::vector<std::string> effects;
  // Made for each test and dropped before the fixture counts the live
  // objects: it keeps the effect nodes it was given.
  std::unique_ptr<cvdata::test::HitEffectRecorder> manager;
  cvdata::test::HitEffectCharacters characters;
};

class InventoryMessageTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    stage_ = client::view::GetGameStage();
    client::view::SetGameStage(4);
    client::characters::setCharKindPoints(&effects_);
    cvdata::test::emptyHitEffectTables();
    writeData("texiao.xml",
              "<root><effect effectname=\"pingzhisuccess01\"/>"
              "<effect effectname=\"pingzhifail01\"/><effect effectname=\"quality\"/></root>");
    writeData("magiceffect.xml",
              "<effects><effect func=\"203\" fx1=\"quality\" with1=\"0\" playflag=\"2\"/>"
              "<effect func=\"207\" fx1=\"quality\" with1=\"0\" playflag=\"2\"/></effects>");
    writeData("hit_modeleffect.xml", "<effects/>");
    effects_.manager = std::make_unique<cvdata::test::HitEffectRecorder>(effects_.effects);
    cvdata::SetEffectManager(effects_.manager.get());
    cvdata::SetEffectCharacters(&effects_.characters);
    user_ = new cvgame::world::test::NotedUser(recorder_, "user", kUserId);
    game_->setUser(user_);
    game_->addPlayer(new cvgame::world::test::NotedPlayer(recorder_, "other", kOtherId));
    DialogNeighbours& neighbours = Neighbours();
    neighbours.questCounting.count = [this](uint32_t id, int32_t amount) {
      quests.push_back("count " + std::to_string(id) + " " + std::to_string(amount));
      return questTask;
    };
    neighbours.questCounting.checkTask = [this](int32_t task) {
      quests.push_back("check " + std::to_string(task));
    };
    runScript("function guide(...) table.insert(calls, 'guide ' .. table.concat({...}, ' ')) end");
    guide() = LuaManager::getInstance()->getGlobals()["guide"];
    events().clear();
    orvix::kernel::getScriptListenerRegistry().regCustomEventHandler(17, kEventName, &noteEvent, 0);
    // The coin hints' texts name their key and show their amount.
    writeData("stringres.xml",
              "<root><string id=\"PLAYER_HINT_LOSE_COIN\" str=\"PLAYER_HINT_LOSE_COIN %s\"/>"
              "<string id=\"PLAYER_HINT_GET_COIN\" str=\"PLAYER_HINT_GET_COIN %s\"/></root>");
    cvdata::StringRes::instance().load();
    log_.clear();
  }
  void TearDown() override {
    orvix::kernel::EventDispatcher& dispatcher = orvix::kernel::getScriptListenerRegistry();
    dispatcher.regCustomEventHandler(17, kEventName, orvix::kernel::NativeCustomEventFn{}, 0);
    dispatcher.dispatchCustomEvents();
    dispatcher.flushRemovals();
    events().clear();
    writeData("stringres.xml", "<root/>");
    cvdata::StringRes::instance().load();
    guide() = luabind::object();
    runScript("guide = nil");
    client::characters::setCharKindPoints(nullptr);
    cvdata::SetEffectManager(nullptr);
    cvdata::SetEffectCharacters(nullptr);
    effects_.manager.reset();
    cvdata::test::emptyHitEffectTables();
    client::view::SetGameStage(stage_);
    InventoryTest::TearDown();
  }

  static luabind::object& guide() {
    return client::scripts::cachedFunction("BeginnersGuide.Guide.onCEvent");
  }
  // The item events delivered so far, as "id slot".
  std::vector<std::string> takeEvents() {
    orvix::kernel::getScriptListenerRegistry().dispatchCustomEvents();
    std::vector<std::string> seen = events();
    events().clear();
    return seen;
  }
  // The whole message through a handler of the inventory.
  using Handler = int32_t (CDlgItem::*)(const uint8_t*, uint32_t);
  int32_t send(Handler handler, const Bytes& message) {
    return (inventory(extraRoom).*handler)(message.data(), static_cast<uint32_t>(message.size()));
  }
  void put(const zephrin::Item& item) {
    zephrin::Item* record = inventory(extraRoom).GetInvItem(item.cSlot);
    ASSERT_NE(record, nullptr) << int{item.cSlot};
    *record = item;
  }
  const zephrin::Item& at(uint8_t slot) { return CDlgItem::Instance()->records()[slot]; }
  // The bytes of all 150 records and their locks, to see that nothing changed.
  std::string snapshot() {
    CDlgItem& items = inventory(extraRoom);
    std::string bytes(reinterpret_cast<const char*>(items.records().data()),
                      items.records().size_bytes());
    for (int32_t slot = 0; slot < CDlgItem::kSlotCount; ++slot)
      bytes += items.isInvItemLocked(slot) ? '1' : '0';
    return bytes;
  }
  int soundsPlayed(int32_t id) const {
    return logLines("[SoundDB::loadSndBuffer] can't find sound " + std::to_string(id) + ".");
  }

  std::vector<std::string> quests;
  int32_t questTask = -1;
  EffectRecorder effects_;
  client::characters::CClientCharUser* user_ = nullptr;

 private:
  static constexpr const char* kEventName = "inventory messages test";
  static std::vector<std::string>& events() {
    static std::vector<std::string> seen;
    return seen;
  }
  static void noteEvent(const orvix::kernel::CustomEvent* event, uint32_t) {
    events().push_back(std::to_string(event->data1) + " " + std::to_string(event->data2));
  }
  int32_t stage_ = 0;
};

}  // namespace client::dialogs::test
