#pragma once
// The skill book's way to the game for the learned skills' messages: the
// installed functions, each falling back to the running game object, its
// local player, the string table, the action bars and the script event
// queue. Main thread only.
#include <luabind/object.hpp>

#include <cstdint>
#include <functional>

struct lua_State;

namespace client::dialogs {

struct SkillBookServices {
  // The local player's script object; nil without a local player.
  std::function<luabind::object(lua_State* L)> userScriptObject;
  // A string-table hint: a refusal (no arguments), a learned skill (its
  // name) or a levelled one (its name and the level, level > 0).
  std::function<void(const char* key)> showHint;
  std::function<void(const char* key, const char* name, int32_t level)> showSkillHint;
  // An effect of the effect table on the local player at attachment
  // position 4; false without a local player.
  std::function<bool(const char* effect)> addUserEffect;
  // The quest marks over every NPC asked again.
  std::function<void()> refreshNpcQuestMarks;
  // Every action bar re-checked and redrawn (when the bars exist).
  std::function<void()> refreshActionBars;
  // A custom script event for the next custom-event pass.
  std::function<void(uint32_t type, int32_t data1, int32_t data2)> postCustomEvent;
};
void SetSkillBookServices(SkillBookServices services);

namespace skill_services {

luabind::object UserScriptObject(lua_State* L);
void ShowHint(const char* key);
void ShowSkillHint(const char* key, const char* name, int32_t level);
bool AddUserEffect(const char* effect);
void RefreshNpcQuestMarks();
void RefreshActionBars();
void PostCustomEvent(uint32_t type, int32_t data1, int32_t data2);

}  // namespace skill_services
}  // namespace client::dialogs
