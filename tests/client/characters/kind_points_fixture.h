#pragma once
// The character kinds over recording points: every call to the points is
// one line of `seen`, the clock and the string table answer what the test
// sets, effects get ids from 100 on and head icons handles from 7 on. The
// script globals the kinds call are removed after each test.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "actor_fixture.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/character_script.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_base.h"
#include "client/data/maps/map_info.h"
#include "script/kernel_script.h"

namespace cvchars::test {

class RecordingKindPoints : public client::characters::CharKindPoints {
 public:
  using CClientCharBase = client::characters::CClientCharBase;

  std::vector<std::string> seen;
  uint64_t now = 1000;
  std::map<std::string, std::string> strings;
  std::map<std::string, bool> autoStop;
  uint32_t nextEffect = 100;

  uint64_t nowSeconds() override { return now; }
  const char* findString(const char* key) override {
    auto found = strings.find(key);
    return found != strings.end() ? found->second.c_str() : nullptr;
  }
  uint32_t addEffect(CClientCharBase&, const char* name, int32_t position) override {
    note("addEffect " + std::string(name) + " " + std::to_string(position) + " -> " +
         std::to_string(nextEffect));
    return nextEffect++;
  }
  uint32_t addEffectAtOrigin(CClientCharBase&, const char* name, float scale) override {
    char text[96];
    std::snprintf(text, sizeof text, "addEffectAtOrigin %s %.2f -> %u", name, scale, nextEffect);
    note(text);
    return nextEffect++;
  }
  bool isEffectAutoStop(const char* name) override {
    auto found = autoStop.find(name);
    return found != autoStop.end() && found->second;
  }
  void stopEffect(uint32_t id, float fade) override {
    char text[64];
    std::snprintf(text, sizeof text, "stopEffect %u %.1f", id, fade);
    note(text);
  }
  void updateTeamMemberPro(const orvix::kernel::bxMPID& team, uint8_t member, uint8_t property,
                           int32_t value) override {
    note("team " + std::to_string(team.key) + "/" + std::to_string(member) + " " +
         std::to_string(property) + "=" + std::to_string(value));
  }
  void setEquipPlayerSwitch(uint64_t word) override { note("equipSwitch " + std::to_string(word)); }

  void closeNpcDialog() override { note("closeNpcDialog"); }
  // The popup menu keeps the function that takes the chosen value.
  std::function<void(uint32_t)> menuChosen;
  void addPopMenuItem(const char* caption, uint32_t value) override {
    note("menuItem '" + std::string(caption) + "' " + std::to_string(value));
  }
  void resetPopMenu() override { note("menuReset"); }
  void popMenu(int32_t x, int32_t y, std::function<void(uint32_t)> chosen) override {
    note("menuPopup " + std::to_string(x) + " " + std::to_string(y));
    menuChosen = std::move(chosen);
  }

  // The display option bits that are on.
  std::set<int32_t> options;
  bool displayOption(int32_t bit) override { return options.count(bit) != 0; }

  std::vector<std::string> take() { return std::exchange(seen, {}); }

 private:
  void note(std::string line) { seen.push_back(std::move(line)); }
};

// Every refresh of the head text recomputes the name flag to 0 or 1: a
// mark that no refresh leaves tells whether one ran since it was set.
inline constexpr uint8_t kHeadTextUnrefreshed = 0xEE;
inline void markHeadText(client::characters::CClientCharBase& c) {
  c._bHeadNameShown = kHeadTextUnrefreshed;
}
inline bool headTextRefreshed(const client::characters::CClientCharBase& c) {
  return c._bHeadNameShown != kHeadTextUnrefreshed;
}

// A world with a local player (or none) and characters by id.
class KindWorld : public client::characters::CharacterWorld {
 public:
  using CClientCharBase = client::characters::CClientCharBase;
  CClientCharBase* user = nullptr;
  std::map<uint64_t, CClientCharBase*> chars, players, mercenaries;

  CClientCharBase* GetUser() override { return user; }
  CClientCharBase* LookupChar(const orvix::kernel::bxMPID& id) override { return find(chars, id); }
  CClientCharBase* playerById(const orvix::kernel::bxMPID& id) override {
    return find(players, id);
  }
  CClientCharBase* mercenaryById(const orvix::kernel::bxMPID& id) override {
    return find(mercenaries, id);
  }
  // The players by database id, from those by id.
  CClientCharBase* playerByDBID(uint32_t dbid) override {
    for (const auto& [id, player] : players)
      if (player->getDBID() == dbid) return player;
    return nullptr;
  }
  // The other players, the local player left out.
  void forEachPlayer(const std::function<void(CClientCharBase&)>& visit) override {
    for (const auto& [id, player] : players)
      if (player != user) visit(*player);
  }
  // The current map's record; none unless a test sets one.
  const cvdata::MapInfo* map = nullptr;
  const cvdata::MapInfo* currentMapInfo() override { return map; }
  int32_t getLevel() override { return 1; }
  int32_t stage = client::characters::kGameStageInGame;
  int32_t getStage() override { return stage; }
  // What the head texts ask: the characters hostile to the local player,
  // the one under the mouse and the switch that shows every name.
  std::set<const CClientCharBase*> hostile;
  CClientCharBase* mouseOver = nullptr;
  bool showAll = false;
  bool isHostile(CClientCharBase& c) override { return hostile.count(&c) != 0; }
  CClientCharBase* mouseOverChar() override { return mouseOver; }
  bool showAllNames() override { return showAll; }
  // The NPC information by database id.
  std::map<uint32_t, client::characters::NpcWorldInfo> npcs;
  const client::characters::NpcWorldInfo* npcInfo(uint32_t dbid) override {
    auto found = npcs.find(dbid);
    return found != npcs.end() ? &found->second : nullptr;
  }
  void onCharPositionChanged(CClientCharBase*) override {}
  void removeAttachedEffects(const CClientCharBase*) override {}

 private:
  static CClientCharBase* find(const std::map<uint64_t, CClientCharBase*>& map,
                               const orvix::kernel::bxMPID& id) {
    auto found = map.find(id.value());
    return found != map.end() ? found->second : nullptr;
  }
};

class KindTest : public ActorTest {
 protected:
  // As the actor classes, before the fixtures' members are made.
  KindTest() { registerKindClasses(); }
  static void registerKindClasses() {
    static const bool registered = [] {
      orvix::script::regKernelFunctions(LuaManager::getInstance()->getMainState());
      client::characters::regCharacterLua();
      client::characters::regClientNPCLua();
      return true;
    }();
    (void)registered;
  }
  void SetUp() override {
    ActorTest::SetUp();
    client::characters::setCharKindPoints(&points_);
    client::characters::setCharacterWorld(&world_);
  }
  void TearDown() override {
    client::characters::setCharKindPoints(nullptr);
    client::characters::setCharacterWorld(nullptr);
    EXPECT_TRUE(
        run("FACTION = nil; Player = nil; PK = nil; gather = nil; Title = nil; "
            "TARGET_OF_TARGET = nil; TARGETINFO_LUA_C = nil; CORPSE_EFFECT = nil; "
            "BeginnersGuide = nil; Task = nil; LOOT_DLG = nil; SKILLEFFECT = nil; "
            "lua_buffer = nil"));
    ActorTest::TearDown();
  }

  RecordingKindPoints points_;
  KindWorld world_;
};

}  // namespace cvchars::test
