// The NPC dialog's reach into the game, the string table and the scripts.
#include "npc_dialog_world.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/data/string_res.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs::npc_world {

// Gives the NPC dialog null-tolerant access to the current game, the local player and the
// contacted NPC, and calls script functions by path. The game is asked for anew on each call and
// nothing is stored here, so callers needn't watch for a stale pointer between calls.
cvgame::world::CGame* game() { return cvgame::world::currentGame(); }

client::characters::CClientCharUser* user() {
  cvgame::world::CGame* current = game();
  return current != nullptr ? current->getUser() : nullptr;
}

client::characters::CClientCharNPC* contactedNpc() {
  cvgame::world::CGame* current = game();
  client::characters::CClientCharUser* owner = user();
  // A user exists only within a game, so this test also covers current below.
  if (owner == nullptr) return nullptr;
  // Null as well when the id belongs to something that isn't a CClientCharNPC.
  return dynamic_cast<client::characters::CClientCharNPC*>(
      current->LookupNPC(owner->getCurrContactNPCMPID()));
}

std::string text(const char* key) {
  const char* found = cvdata::StringRes::instance().getString(key);
  return found != nullptr ? found : "";
}

bool send(const uint8_t* bytes, uint32_t length) {
  cvgame::world::CGame* current = game();
  if (current == nullptr) return false;
  current->sendRequest(bytes, length);
  return true;
}

void callScript(const char* tag, const char* label, std::initializer_list<const char*> path,
                void (*invoke)(const luabind::adl::object& function, const int32_t* arguments),
                const int32_t* arguments) {
  // The path needs at least one name: with none the loop tests nothing, and whatever lies on top
  // of the stack would be taken for the function.
  orvix::script::ScriptCall(label, [&](lua_State* L) {
    std::string context = std::string(tag) + " -";
    const char* separator = " ";
    size_t level = 0;
    for (const char* name : path) {
      context += separator;
      context += name;
      separator = ".";
      // The first name is a global, and each later one is a field of the table just pushed.
      if (level == 0)
        lua_getfield(L, LUA_GLOBALSINDEX, name);
      else
        lua_getfield(L, -1, name);
      // Counts the name just pushed, so it has to follow the level test above. For Sociality,
      // ContactWithNPC, init the first two must be tables and the third a function.
      const bool last = ++level == path.size();
      if (!LuaManager::checkStackType(L, -1, last ? LUA_TFUNCTION : LUA_TTABLE, true,
                                      context.c_str()))
        return;
    }
    const luabind::object function(luabind::from_stack(L, -1));
    invoke(function, arguments);
  });
}

void callScript(const char* tag, const char* label, std::initializer_list<const char*> path) {
  callScript(tag, label, path, [](const luabind::adl::object& function, const int32_t*) {
    luabind::call_function<void>(function);
  });
}

}  // namespace client::dialogs::npc_world
