// The world map's NPC dots on arbitrary npc.xml bytes: the first byte
// picks the level id and the second the level record's base map (each
// 0 to 15), the rest is the file, which the headless game reads into its
// table and shows on a real dot map made without a display; the scripts'
// world map and quest lists count their calls. The dots are made twice,
// the second time from the table the first read kept (an empty table is
// read again).
// Oracle: the dots are the shown rows of the table (of the level or the
// base map, of a shown kind, not flagged hidden, with finite coordinates),
// one per NPC id, each at its record's finite (x, z); "addNpcToList" is
// called once per NPC of the table on each pass and "addNPCToTaskList" at
// most once per "RECORD" of the input; a refused file leaves no dot, no
// entry and no list call.
#include <lauxlib.h>
#include <lua.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <luabind/luabind.hpp>

#include "client/data/maps/map_info.h"
#include "client/scripts/cached_functions.h"
#include "data_folder_fuzz.h"
#include "game_fuzz_world.h"
#include "headless_gui.h"
#include "orvix/engine/gui/gui_dotmap.h"
#include "script/lua_manager.h"

namespace {

struct World {
  World() {
    startHeadlessGui();
    mounted = folder.mount("/fuzzdots");
    const int32_t rect[4] = {0, 0, 256, 256};
    dots = orvix::utils::AutoRef<orvix::engine::GUI_dotmap>(
        orvix::engine::GUIManager::instance().createWidget("dotmap", "map", "", nullptr, rect, 3));
    port.dots = dots.get();
    lua = LuaManager::getInstance()->getCurrentState();
    luaL_dostring(lua,
                  "LISTED, TASKED = 0, 0\n"
                  "WorldMap = {addNpcToList = function() LISTED = LISTED + 1 end}\n"
                  "Task = {addNPCToTaskList = function() TASKED = TASKED + 1 end,\n"
                  "        onNPCShowTag = function() return -1 end}\n");
    // The quest list's hook, as the scripts' loading keeps it.
    client::scripts::cachedFunction("Task.addNPCToTaskList") =
        luabind::globals(lua)["Task"]["addNPCToTaskList"];
  }
  double counter(const char* name) const {
    lua_getfield(lua, LUA_GLOBALSINDEX, name);
    const double value = lua_tonumber(lua, -1);
    lua_pop(lua, 1);
    return value;
  }
  void resetCounters() const { luaL_dostring(lua, "LISTED, TASKED = 0, 0"); }

  FuzzDataFolder folder;
  bool mounted = false;
  GameFuzzWorld games;
  cvgame::world::test::DotMapDialogPort port;
  orvix::utils::AutoRef<orvix::engine::GUI_dotmap> dots;
  cvdata::MapInfo level;
  lua_State* lua = nullptr;
};

World& world() {
  static World made;
  return made;
}

// The map's own rule, restated.
bool shown(const zephrin::NPC_In_Map& npc, int32_t level, int32_t base) {
  if (npc.nMapID != level && npc.nMapID != base) return false;
  const int32_t type = npc.nNPCType;
  if (type == 4 || (type >= 101 && type <= 107) || type == 212 || type == 214) return false;
  return (npc.nFlag & 4) == 0;
}

// The dots against the game's table; the number of dots expected.
void checkDots(const World& w, const cvgame::world::CGame& game, int32_t level, int32_t base) {
  size_t expected = 0;
  for (const auto& [id, npc] : game.m_mapNPCInfo) {
    const bool placed = game.m_setNpcWithoutPlace.count(id) == 0;
    const orvix::engine::GUI_dot* dot = w.dots->getDot(id);
    if (!(shown(npc, level, base) && placed)) {
      if (dot != nullptr) std::abort();
      continue;
    }
    ++expected;
    if (dot == nullptr || dot->getId() != id) std::abort();
    if (!std::isfinite(dot->getWorldX()) || !std::isfinite(dot->getWorldY())) std::abort();
    if (dot->getWorldX() != npc.fPosX || dot->getWorldY() != npc.fPosZ) std::abort();
  }
  if (w.dots->dotCount() != expected) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = world();
  if (!w.mounted || !w.dots || size < 2) return 0;
  const int32_t level = data[0] & 15;
  const int32_t base = data[1] & 15;
  const std::string input(reinterpret_cast<const char*>(data + 2), size - 2);
  w.folder.write("npc.xml", input);
  cvgame::world::CGame& game = w.games.reset(&w.port);
  game.setLevelId(level);
  w.level.base = base;
  game.m_pLevel = &w.level;
  w.resetCounters();
  const bool read = game.addNpcToDotMap(w.dots.get());
  if (!read) {
    if (!game.m_mapNPCInfo.empty() || w.dots->dotCount() != 0 || w.counter("LISTED") != 0)
      std::abort();
    game.m_pLevel = nullptr;
    return 0;
  }
  const double rows = static_cast<double>(game.m_mapNPCInfo.size());
  if (w.counter("LISTED") != rows) std::abort();
  if (w.counter("TASKED") < rows || w.counter("TASKED") > wordCount(input, "RECORD")) std::abort();
  checkDots(w, game, level, base);
  // Again from the kept table: the same dots, each NPC listed once more.
  // An empty table is read again, and the file is gone by then.
  w.folder.remove("npc.xml");
  w.resetCounters();
  if (game.addNpcToDotMap(w.dots.get()) != (rows > 0) || w.counter("LISTED") != rows ||
      w.counter("TASKED") != 0)
    std::abort();
  checkDots(w, game, level, base);
  game.m_pLevel = nullptr;
  return 0;
}
