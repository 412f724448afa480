#pragma once
// The loot and gathering messages on the headless game object: the skill
// fixture's game made again with a dialog port that notes the wait bar's,
// the equipment's and the pet dialog's calls as "port:<call>" and keeps
// the wait's completion, the scripts' "LOOT" and "gather" tables noting
// their calls, corpses in the corpse map and loot entries made from
// records.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <luabind/luabind.hpp>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/game/messages/loot_messages.h"
#include "client/scripts/cached_functions.h"
#include "script/kernel_script.h"
#include "skill_fixture.h"

namespace cvgame::world::test {

class GatherRecordingPort : public GameDialogPort {
 public:
  explicit GatherRecordingPort(Recorder& recorder) : recorder_(recorder) {}
  void startGatherWait(uint8_t kind, uint32_t gatherMs, std::function<void()> done) override {
    note("wait " + std::to_string(kind) + " " + std::to_string(gatherMs));
    completion = std::move(done);
  }
  void hideWait() override { note("hide wait"); }
  void unlockPetButtons() override { note("unlock pet"); }
  void lockEquipForMaking() override { note("lock equip"); }
  void unlockEquipForMaking() override { note("unlock equip"); }

  static constexpr const char* kPrefix = "port:";
  std::function<void()> completion;

 private:
  void note(const std::string& call) { recorder_.note(kPrefix + call); }
  Recorder& recorder_;
};

class LootGameTest : public SkillGameTest {
 protected:
  void SetUp() override {
    SkillGameTest::SetUp();
    game_.reset();
    game_ = std::make_unique<CGame>(lootServices());
    // The bags reach the scripts as "MPID" values.
    lua_getfield(lua_, LUA_GLOBALSINDEX, "MPID");
    const bool mpid = !lua_isnil(lua_, -1);
    lua_pop(lua_, 1);
    if (!mpid) orvix::script::regKernelFunctions(lua_);
    run(R"(
      LOOT = {
        getLootsList = function(...) noteCall("getLootsList", ...) end,
        onResReleased = function(bag) noteCall("onResReleased", bag._Key, bag._Index) end,
      }
      gather = {
        startAction = function(actor, kind) noteCall("startAction", kind) end,
        stopAction = function(actor) noteCall("stopAction") end,
      }
    )");
    client::scripts::cachedFunction(kReleased) = luabind::globals(lua_)["LOOT"]["onResReleased"];
    me_ = user(1);
    recorder_.calls.clear();
    log_.clear();
  }
  void TearDown() override {
    client::scripts::cachedFunction(kReleased) = luabind::object();
    run("LOOT = nil gather = nil");
    SkillGameTest::TearDown();
  }
  // The skill fixture's services with this fixture's connection, port and
  // hints.
  GameServices lootServices() {
    GameServices made = services();
    made.connection = &connection_;
    made.dialogPort = &port_;
    made.showHint = [this](const char* key) { recorder_.note(std::string("hint ") + key); };
    return made;
  }
  client::characters::CClientCharNPC* corpse(uint32_t key) {
    auto* one = new client::characters::CClientCharNPC();
    one->MPID = bxMPID{key, 6};
    one->Name = "corpse" + std::to_string(key);
    one->_bCorpse = 1;
    game_->addCorpse(one);
    return one;
  }
  client::characters::CClientCharNPC* resource(uint32_t key) {
    auto* one = new client::characters::CClientCharNPC();
    one->MPID = bxMPID{key, 2};
    one->Name = "herb" + std::to_string(key);
    one->_nNPCType = 104;
    game_->addNPC(one);
    return one;
  }
  // A loot entry of an item number at a serial number.
  static cvgame::msg::Bytes entry(uint32_t itemNumber, uint8_t serial) {
    zephrin::LootInfo loot{};
    loot._Item.clear();
    loot._ID = itemNumber;
    loot._Count = 2;
    loot._SN = serial;
    loot.cPriority = 4;
    loot.nPriorityValue = 77;
    loot._Item.nID = itemNumber;
    loot._Item.wCountOrEndure = 5;
    return cvgame::msg::lootEntryBytes(loot);
  }
  static cvgame::msg::Bytes entries(std::initializer_list<cvgame::msg::Bytes> list) {
    cvgame::msg::Bytes out;
    for (const cvgame::msg::Bytes& one : list) out.insert(out.end(), one.begin(), one.end());
    return out;
  }
  const std::map<uint8_t, zephrin::LootInfo>* bag(const bxMPID& key) const {
    const auto found = game_->m_mapItemBySN.find(key);
    return found != game_->m_mapItemBySN.end() ? &found->second : nullptr;
  }
  size_t portCount(const std::string& call) const {
    return recorder_.count(GatherRecordingPort::kPrefix + call);
  }

  static constexpr const char* kReleased = "LOOT.onResReleased";
  GatherRecordingPort port_{recorder_};
  CClientCharUser* me_ = nullptr;
};

}  // namespace cvgame::world::test
