#pragma once
// The item windows' script steps that are not operations of their own.
#include <luabind/object.hpp>

namespace client::hud {

// True for an object that holds a value other than nil.
bool HasScriptObject(const luabind::object& object);

// The function kept for "ItemManager.setItemPrompt" with the item link's
// extra script object, under the call scope; nothing when the scripts do
// not define it.
void PrepareItemPrompt(const luabind::object& extra);

}  // namespace client::hud
