// The skill book's part of the skill and action-bar list: its three free
// functions and the client skill record. Each function reaches the book
// through its instance, which makes the book on first use.
#include "client/dialogs/character/skill_action_bar_script.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include <cstdint>
#include <string>

#include "client/bindings/binding_steps.h"
#include "client/dialogs/character/skill_book.h"
#include "client/hud/actionbar/action_bar_script.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"
#include "zephrin/skill_info.h"

namespace client::dialogs {
namespace {

CDlgSkill& book() { return *CDlgSkill::Instance(); }

// The learned entry 0..77; nil for any other index.
client::hud::ActionBarInfo* clientSkill(int32_t index) { return book().getSkill(index); }

// The book's skill database lookup, seen as the game-logic record; the
// default record when there is none, never nil.
const zephrin::SkillInfo* skillInfo(uint16_t id, uint8_t level) {
  return static_cast<zephrin::ISkillDB&>(book()).getSkillInfo(id, level);
}

// The learned entry of the skill at any level; -1 for none. A number
// outside the skill ids is none rather than the id its low 16 bits name.
int32_t skillIndex(int32_t id) {
  if (id <= 0 || id > UINT16_MAX) return -1;
  return book().findSkillIndex(static_cast<uint16_t>(id), 0);
}

uint32_t icon(const SkillInfoClient& record) { return static_cast<uint32_t>(record._nIcon); }
std::string description(const SkillInfoClient& record) { return record._sDesc; }
// The same skill one level up (255 wraps to 0); nil when the book has no
// record of it.
const SkillInfoClient* nextLevel(const SkillInfoClient& record) {
  return book().tables().nextLevel(record);
}

}  // namespace

void regSkillActionBarLua() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr || !orvix::script::beginScriptRegistration(L, "regSkillActionBarLua")) return;
  using luabind::def;
  luabind::module(L)[def("GetClientSkill", &clientSkill), def("GetSkillInfo", &skillInfo),
                     def("GetSkillIndex", &skillIndex), client::hud::actionBarScope(),
                     luabind::class_<SkillInfoClient, zephrin::SkillInfo>("SkillInfoClient")
                         .property("_nIcon", &icon)
                         .property("_sDesc", &description)
                         .def("NextLevel", &nextLevel)];
}

bool installSkillActionBarLuaBinding() {
  static const bool installed =
      cvbind::setBindingStep(kSkillActionBarBindingStep, &regSkillActionBarLua);
  return installed;
}

}  // namespace client::dialogs
