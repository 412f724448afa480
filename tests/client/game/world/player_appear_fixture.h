/*
 * Builds appearance packs byte by byte and feeds them to a headless game, so that a test can
 * compare what the player and its scripts were told. The put and section helpers make the bodies,
 * detailPack joins them behind a head that marks which ones are present, and decode passes the
 * result through the reader to the game. The Lua functions set here append one line per call to a
 * Lua table, which scriptCalls turns back into strings. The player's actor and the cached
 * functions hold Lua objects, so TearDown empties them before the base tear-down runs.
 */
#pragma once
// Another player's appearance on the headless game object: the pack's
// builders, the character classes registered for their script values,
// and scripts that note what each section tells them in "calls".
#include <gtest/gtest.h>

#include <lauxlib.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <luabind/luabind.hpp>

#include "client/characters/actor_lua_script.h"
#include "client/characters/character_script.h"
#include "client/scripts/cached_functions.h"
#include "game_fixture.h"
#include "orvix/engine/node_script.h"
#include "script/math_script.h"
#include "script/object_script.h"
#include "zephrin/player_appear.h"

namespace cvgame::world::test {

using Bytes = std::vector<uint8_t>;

// Lowest byte first: 0x01020304 is written as 04 03 02 01.
inline void put32(Bytes& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
inline void put16(Bytes& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
inline void putText(Bytes& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
}

// A detail pack: the 80-byte head, then the sections in index order.
inline Bytes detailPack(const std::vector<std::pair<uint32_t, Bytes>>& sections) {
  Bytes pack(80, 0);
  uint16_t flags = 0;
  // One bit per section: indexes 0 and 9 give 0x0201, so byte 78 holds 0x01 and byte 79 holds
  // 0x02. Nothing is sorted here, so the caller lists the sections by rising index, each once and
  // none above 15.
  for (const auto& [index, body] : sections) flags |= static_cast<uint16_t>(1u << index);
  pack[78] = static_cast<uint8_t>(flags);
  pack[79] = static_cast<uint8_t>(flags >> 8);
  for (const auto& [index, body] : sections) pack.insert(pack.end(), body.begin(), body.end());
  return pack;
}

// The length goes before the text in a single byte, so a name may have at most 255 bytes.
inline Bytes nameSection(const std::string& name) {
  Bytes out{static_cast<uint8_t>(name.size())};
  putText(out, name);
  return out;
}

// The character classes, so that each character gets its script value,
// and the scene nodes' classes that their scripts answer (once per
// process).
inline void registerCharacterClasses() {
  // The initializer of a static local runs on the first call alone; later tests pass straight
  // through and nothing is registered twice.
  static const bool registered = [] {
    lua_State* state = LuaManager::getInstance()->getCurrentState();
    orvix::script::regObjectScript(state);
    orvix::script::regMathTypes(state);
    orvix::engine::registerNodeScripts(state);
    client::characters::regActorLua();
    client::characters::regCharacterLua();
    return true;
  }();
  (void)registered;
}

class AppearingPlayerTest : public HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    registerCharacterClasses();
    player_ = addPlayer("ann", 7);
    // The item quality script is told this database id, not the unit, so its lines begin with
    // "quality,4242".
    player_->setDBID(4242);
    // The scripts each section tells note their arguments in "calls".
    ASSERT_EQ(luaL_dostring(lua_, R"(
      calls = {}
      local function who(u) if u == nil then return "nil" elseif u == ANN then return "ann" else return "?" end end
      local function note(...)
        local t = {}
        for i = 1, select("#", ...) do t[i] = tostring(select(i, ...)) end
        calls[#calls + 1] = table.concat(t, ",")
      end
      lua_buffer = {onPlayerNameSet = function(u) note("name", who(u)) end}
      SoulEquipment = {playSoulEquipLevelupEffect = function(u, v) note("soul", who(u), v) end}
      Title = {setNoPropertyTitle = function(u, id, text) note("title", who(u), id, text) end}
      ItemManager = {setEquipQualityLevelByDBID = function(d, s, q) note("quality", d, s, q) end}
      Ai = {startAutoAttack = function(t, a, b, c, d, u, e) note("attack", who(t), a, b, c, d, who(u), e) end}
      spellActor = {setSpellValues = function(self, ...) note("spell", ...) end}
      PK = {onPlayerPKValueChange = function(u, v) note("pk", who(u), v) end}
      Peerage = {onOtherPlayerAppear = function(u) note("peerage", who(u)) end}
    )"),
              0)
        << lua_tostring(lua_, -1);
    // The script's who() reads ANN when it is called, so setting it after the chunk has run is
    // early enough. A test that makes a new player has to set it again, or the lines say "?".
    luabind::globals(lua_)["ANN"] = player_->_objUnit;
    for (const char* name :
         {"lua_buffer.onPlayerNameSet", "SoulEquipment.playSoulEquipLevelupEffect"})
      client::scripts::cachedFunction(name) =
          luabind::globals(lua_)[std::string(name).substr(0, std::string(name).find('.'))]
                                [std::string(name).substr(std::string(name).find('.') + 1)];
    // A plain table stands as the actor; its setSpellValues drops self and notes the other
    // arguments.
    player_->_objActor = luabind::globals(lua_)["spellActor"];
    // Some tests compare the whole log, so lines written during set-up must not remain.
    log_.clear();
  }
  void TearDown() override {
    for (const char* name :
         {"lua_buffer.onPlayerNameSet", "SoulEquipment.playSoulEquipLevelupEffect"})
      client::scripts::cachedFunction(name) = luabind::object();
    // A test that replaces the game may have left this null.
    if (player_ != nullptr) player_->_objActor = luabind::object();
    HeadlessGameTest::TearDown();
  }
  // A given normal pack must hold at least 79 bytes, the size passed on. A failed assertion leaves
  // this method only, and the test goes on.
  void decode(const Bytes& pack, const Bytes* normal = nullptr) {
    ASSERT_TRUE(reader_.setBuffDetail(pack.data(), static_cast<uint32_t>(pack.size())));
    if (normal != nullptr) ASSERT_TRUE(reader_.setBuffNormal(normal->data(), 79));
    game_->decodePlayerAppearPack(*player_, reader_);
  }
  // Lua counts from 1, and the first entry that is no string ends the list. The table is not
  // emptied here, so the lines of several decodes add up within a test.
  std::vector<std::string> scriptCalls() {
    std::vector<std::string> out;
    luabind::object calls = luabind::globals(lua_)["calls"];
    for (int i = 1; luabind::type(calls[i]) == LUA_TSTRING; ++i)
      out.push_back(luabind::object_cast<std::string>(calls[i]));
    return out;
  }
  bool noted(const std::string& line) const { return recorder_.count(line) > 0; }

  NotedPlayer* player_ = nullptr;
  PlayerAppearPackRead reader_;
};

}  // namespace cvgame::world::test
