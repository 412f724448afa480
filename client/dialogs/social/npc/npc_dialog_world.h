#pragma once
// What the NPC dialog reaches of the game: the game object, the local
// player and the NPC in contact, the string table's texts and the script
// calls of the conversation. Main thread only.
#include <initializer_list>
#include <string>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/game/world/game.h"

namespace luabind::adl {
class object;
}

namespace client::dialogs::npc_world {

cvgame::world::CGame* game();
// Null without a game or a local player.
client::characters::CClientCharUser* user();
// The NPC character in contact; null without one in view.
client::characters::CClientCharNPC* contactedNpc();
// The string table's text of the key (its own "Can't find string: " text
// for a missing key).
std::string text(const char* key);
// Sends a request through the game's connection; false without a game.
bool send(const uint8_t* bytes, uint32_t length);

// Calls the script function at the dotted path (each level tested for its
// type, a table above the function, with the context text "tag - A",
// "tag - A.B", ...; a missing level skips the call) through invoke, under
// the script call guard named by label.
void callScript(const char* tag, const char* label, std::initializer_list<const char*> path,
                void (*invoke)(const luabind::adl::object& function, const int32_t* arguments),
                const int32_t* arguments = nullptr);
// The same without arguments.
void callScript(const char* tag, const char* label, std::initializer_list<const char*> path);

}  // namespace client::dialogs::npc_world
