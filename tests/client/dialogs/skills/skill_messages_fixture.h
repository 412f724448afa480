#pragma once
// Fixture of the learned skills' tests: the skill book on a bare
// "skill.xml", its services recording the hints, the effects on the local
// player, the refreshes and the custom events; the character panel's and
// the teachers' refreshes counted; the action bar's world recording its
// requests; the local player's script object a script table ("player")
// while the fixture has a local player. Everything is emptied at the end.
#include <gtest/gtest.h>

#include <lauxlib.h>
#include <lua.h>
#include <luabind/luabind.hpp>

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "client/dialogs/character/skill_book.h"
#include "client/dialogs/character/skill_book_services.h"
#include "client/dialogs/dialogs_fixture.h"
#include "client/dialogs/script_calls.h"
#include "client/game/messages/skill_messages.h"
#include "client/hud/actionbar/action_bar_info.h"
#include "client/hud/actionbar/action_bar_world.h"
#include "script/lua_manager.h"
#include "support/layout_writer.h"

namespace client::dialogs::test {

using Bytes = std::vector<uint8_t>;

// The action bar's world, keeping what the entries send.
class SendingActionBarWorld : public client::hud::ActionBarWorld {
 public:
  void send(const std::vector<uint8_t>& bytes) override { sent.push_back(bytes); }
  std::vector<Bytes> sent;
};

// A skill record of the table.
inline SkillInfoClient SkillRecord(uint16_t id, uint8_t level, const char* name) {
  SkillInfoClient record;
  record._wID = id;
  record._cLevel = level;
  std::snprintf(record.name, sizeof record.name, "%s", name);
  return record;
}

inline zephrin::SkillData Learned(uint8_t slot, uint16_t id, uint8_t level, uint16_t enchant = 0,
                                  uint16_t rate = 0) {
  zephrin::SkillData record{};
  record._cPos = slot;
  record._wSkillID = id;
  record._cLevel = level;
  record._wEnchantSkillID = enchant;
  record._wRate = rate;
  return record;
}

// Message 220 of the records, and 386.
inline Bytes SkillListMessage(const std::vector<zephrin::SkillData>& records) {
  cvgame::msg::SkillList list;
  list.records = records;
  Bytes bytes;
  cvgame::msg::encode(list, bytes);
  return bytes;
}
inline Bytes SkillLearnMessage(uint8_t slot, uint16_t id, uint8_t level) {
  Bytes bytes;
  cvgame::msg::encode(cvgame::msg::SkillLearn{.slot = slot, .skillId = id, .level = level}, bytes);
  return bytes;
}

class SkillMessagesTest : public DialogsTest {
 public:
  void SetUp() override {
    DialogsTest::SetUp();
    writeLayout("skill.xml",
                orvix::test::WriteAttributeLayout({{"window", "skill", {0, 0, 200, 300}}}));
    lua_ = LuaManager::getInstance()->getCurrentState();
    runScript("calls = {} player = {name = 'user'}");
    SkillBookServices services;
    services.userScriptObject = [this](lua_State* L) {
      return hasUser ? luabind::object(luabind::globals(L)["player"]) : luabind::object();
    };
    services.showHint = [this](const char* key) { hints.emplace_back(key); };
    services.showSkillHint = [this](const char* key, const char* name, int32_t level) {
      skillHints.emplace_back(key, name, level);
    };
    services.addUserEffect = [this](const char* effect) {
      if (!hasUser) return false;
      effects.emplace_back(effect);
      return true;
    };
    services.refreshNpcQuestMarks = [this] { ++npcRefreshes; };
    services.refreshActionBars = [this] { ++barRefreshes; };
    services.postCustomEvent = [this](uint32_t type, int32_t data1, int32_t data2) {
      events.emplace_back(type, data1, data2);
    };
    SetSkillBookServices(std::move(services));
    Neighbours().characterPanel.refreshHpMp = [this] { ++hpMpRefreshes; };
    Neighbours().teachLists.rebuildShown = [this] { ++teachRebuilds; };
    client::hud::SetActionBarWorld(&world_);
    client::hud::ActionBarTable::instance().clear();
    log_.clear();
  }
  void TearDown() override {
    runScript("calls = nil player = nil CallBack = nil SkillManager = nil");
    LinkSkillMessages(false);
    CDlgSkill::destroy();
    client::hud::ActionBarTable::instance().clear();
    client::hud::SetActionBarWorld(nullptr);
    SetSkillBookServices({});
    DialogsTest::TearDown();
  }

  CDlgSkill& book() {
    CDlgSkill* dialog = CDlgSkill::Instance();
    EXPECT_NE(dialog, nullptr);
    return *dialog;
  }
  void storeSkill(uint16_t id, uint8_t level, const char* name) {
    book().tables().storeSkill(SkillRecord(id, level, name));
  }
  int32_t apply(const Bytes& message) {
    const auto length = static_cast<uint32_t>(message.size());
    const uint16_t id =
        message.size() >= 2 ? static_cast<uint16_t>(message[0] | message[1] << 8) : 0;
    return id == cvgame::msg::kSkillLearn ? book().OnA2CSkillLearn(message.data(), length)
                                          : book().OnA2CSkillList(message.data(), length);
  }

  void runScript(const std::string& chunk) { ASSERT_TRUE(RunChunk(lua_, chunk)); }
  // The script calls recorded since the last read, joined by ", ".
  std::string takeCalls() { return TakeScriptCalls(lua_); }

  bool hasUser = true;
  std::vector<std::string> hints;
  std::vector<std::tuple<std::string, std::string, int32_t>> skillHints;
  std::vector<std::string> effects;
  std::vector<std::tuple<uint32_t, int32_t, int32_t>> events;
  int npcRefreshes = 0;
  int barRefreshes = 0;
  int hpMpRefreshes = 0;
  int teachRebuilds = 0;
  SendingActionBarWorld world_;
  lua_State* lua_ = nullptr;
};

// The stub of the scripts' callbacks that records each call with the
// object's name and the slot.
inline constexpr const char* kCallBackStub = R"(
CallBack = {
  luaSetActorLuaAttributeByRemoveSkill = function(u, slot)
    calls[#calls + 1] = 'remove ' .. u.name .. ' ' .. slot end,
  luaSetActorLuaAttributeByAddSkill = function(u, slot)
    calls[#calls + 1] = 'add ' .. u.name .. ' ' .. slot end,
})";

}  // namespace client::dialogs::test
