// The pets' script classes: "ClientPetData", a pet slot of the pet dialog
// with its record, actor and attributes; "ClientPet", the pet character;
// "CDlgPet" with its object "DLG_PET", whose members go to the pet dialog's
// rows; and "PETINDEX_ERR". The pet dialog's own class takes the place of
// "CDlgPet" when the dialog exists.
#include <lua.h>

#include <cmath>
#include <luabind/luabind.hpp>

#include "base/client_char_scope.h"
#include "client/bindings/binding_steps.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_pet.h"
#include "client/characters/client_char_user.h"
#include "client/characters/client_pet_data.h"
#include "client/characters/skill_book_hooks.h"
#include "client/data/mob_db.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"
#include "script/script_call.h"
#include "zephrin/lua_enum.h"

namespace client::characters {
namespace {

constexpr int kPetBindingStep = 12;

// Pushes _Actor._tAttribute and its method; false (the stack as found)
// when either is missing.
bool pushAttributeMethod(lua_State* L, const luabind::object& actor, const char* method) {
  // Validity is tested first, since an empty object has no state to ask for a type. A slot whose
  // actor was released ends here.
  if (!actor.is_valid() || luabind::type(actor) != LUA_TTABLE) return false;
  actor.push(L);
  lua_getfield(L, -1, "_tAttribute");
  // Drops the actor from beneath, so that only the attribute table remains, and one pop restores
  // the stack in the next branch.
  lua_remove(L, -2);
  if (lua_type(L, -1) != LUA_TTABLE) {
    lua_pop(L, 1);
    return false;
  }
  lua_getfield(L, -1, method);
  if (lua_type(L, -1) != LUA_TFUNCTION) {
    // Two values go: whatever stood in the method's place and the attribute table.
    lua_pop(L, 2);
    return false;
  }
  // On success two values stay on the stack. The caller pushes its arguments above them and counts
  // the table as the first one.
  lua_insert(L, -2);  // the method, then the table as its self
  return true;
}

// A script number as an int: what cannot be one reads as 0.
int toInt(double value) {
  // Converting a double outside the int range is undefined, hence the test. The bounds lie one
  // beyond the range because the cast cuts the fraction off: 2147483647.9 still gives 2147483647,
  // while 2147483648.0 gives 0.
  return std::isfinite(value) && value > -2147483649.0 && value < 2147483648.0
             ? static_cast<int>(value)
             : 0;
}

int petType(const ClientPetData&) { return 4; }
int petSex(const ClientPetData&) { return 1; }
int petLevel(const ClientPetData& p) { return p.petData._cLevel; }
// The level is cut to a byte, so 300 is stored as 44. The attribute is then set from the stored
// field, not from the argument, which keeps record and attribute equal.
void setPetLevel(ClientPetData& p, int level) {
  p.petData._cLevel = static_cast<uint8_t>(level);
  p.setAttribute("EXTRA", "_nLevel", p.petData._cLevel);
}
// Current HP and MP live in the record, whereas EP and the three maxima live in the actor's script
// attributes.
int petHP(const ClientPetData& p) { return p.petData._nHP; }
void setPetHP(ClientPetData& p, int v) { p.petData._nHP = v; }
int petMP(const ClientPetData& p) { return p.petData._nMP; }
void setPetMP(ClientPetData& p, int v) { p.petData._nMP = v; }

// The key is a template argument so that each attribute gets a plain function of its own, which
// luabind can bind as a getter.
template <const char* Key>
int extraAttribute(const ClientPetData& p) {
  // A missing actor, method or number reads as 0.
  return toInt(p.getAttribute("EXTRA", Key, 0.0));
}
template <const char* Key>
void setExtraAttribute(ClientPetData& p, int value) {
  p.setAttribute("EXTRA", Key, value);
}
// Named arrays, because a string literal can't be a template argument.
constexpr char kEP[] = "_nEP";
constexpr char kHPMax[] = "_nHPMax";
constexpr char kMPMax[] = "_nMPMax";
constexpr char kEPMax[] = "_nEPMax";

// Race and class come from the mob database under the record's mob id, so they follow when a
// script replaces the record.
const cvdata::MobInfoClient& mobOf(const ClientPetData& p) {
  return cvdata::CMobDB::instance().getMobInfo(static_cast<uint32_t>(p.petData._nMobID));
}
int petRace(const ClientPetData& p) { return mobOf(p).Race; }
int petClasses(const ClientPetData& p) { return static_cast<int>(mobOf(p).Job); }

luabind::object petActor(const ClientPetData& p) { return p._Actor; }
// Later attribute reads and writes go to the new table; nothing is carried over from the old one.
void setPetActor(ClientPetData& p, const luabind::object& actor) { p._Actor = actor; }
zephrin::PetData& petRecord(ClientPetData& p) { return p.petData; }
// Replaces the whole record but leaves the script attributes alone: unlike setPetLevel, it doesn't
// bring "_nLevel" in line.
void setPetRecord(ClientPetData& p, const zephrin::PetData& record) { p.petData = record; }

// The skill book as the skill database; nil without a book.
zephrin::ISkillDB* skillDB(const ClientPetData&) { return skillBookDB(); }
// The local player, as a "ClientUser"; nil while there is none.
CClientCharUser* petMaster(const ClientPetData&) {
  // The cast also gives null if the world's user is of another class.
  return dynamic_cast<CClientCharUser*>(characterWorld().GetUser());
}

}  // namespace

double ClientPetData::getAttribute(const char* group, const char* key, double fallback) const {
  const int32_t type = zephrin::attributeTypeEnum().getEnum(group);
  // Type 0 stands for a group name the enum doesn't know; the script isn't called then.
  if (type == 0) return fallback;
  return orvix::script::ScriptCallResult("getAttribute", fallback, [&](lua_State* L) {
    if (!pushAttributeMethod(L, _Actor, "get")) return fallback;
    lua_pushnumber(L, type);
    lua_pushstring(L, key);
    // Three arguments: the table as self, the type and the key. A script error is thrown on to the
    // enclosing ScriptCallResult.
    if (lua_pcall(L, 3, 1, 0) != 0) throw luabind::error(L);
    // The type is tested strictly: a numeric string such as "5" gives the fallback, not 5.
    return lua_type(L, -1) == LUA_TNUMBER ? lua_tonumber(L, -1) : fallback;
  });
}

// An unknown group, a missing actor or a missing "set" drops the value without a report to the
// caller.
void ClientPetData::setAttribute(const char* group, const char* key, double value) {
  const int32_t type = zephrin::attributeTypeEnum().getEnum(group);
  if (type == 0) return;
  orvix::script::ScriptCall("setAttribute", [&](lua_State* L) {
    if (!pushAttributeMethod(L, _Actor, "set")) return;
    lua_pushnumber(L, type);
    lua_pushstring(L, key);
    lua_pushnumber(L, value);
    // Four arguments with self, and no result is kept.
    if (lua_pcall(L, 4, 0, 0) != 0) throw luabind::error(L);
  });
}

void regPetLua() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr || !orvix::script::beginScriptRegistration(L, "regPetLua")) return;
  using luabind::class_;
  // Properties bound without a setter, such as "Race" and "Sex", can't be assigned by scripts.
  luabind::module(L)[class_<ClientPetData>("ClientPetData")
                         .property("petData", &petRecord, &setPetRecord)
                         .def("getISkillDB", &skillDB)
                         .property("_Actor", &petActor, &setPetActor)
                         .property("_nType", &petType)
                         .property("Level", &petLevel, &setPetLevel)
                         .property("HP", &petHP, &setPetHP)
                         .property("MP", &petMP, &setPetMP)
                         .property("EP", &extraAttribute<kEP>, &setExtraAttribute<kEP>)
                         .property("MaxHP", &extraAttribute<kHPMax>, &setExtraAttribute<kHPMax>)
                         .property("MaxMP", &extraAttribute<kMPMax>, &setExtraAttribute<kMPMax>)
                         .property("MaxEP", &extraAttribute<kEPMax>, &setExtraAttribute<kEPMax>)
                         .property("Race", &petRace)
                         .property("Classes", &petClasses)
                         .property("Sex", &petSex)
                         .def("getMaster", &petMaster),
                     class_<CClientCharPet, CClientCharBase>("ClientPet")];
  registerPetDialogScript(L);
  // Scripts compare against this global instead of repeating the number.
  luabind::globals(L)["PETINDEX_ERR"] = kPetIndexNone;
}

void installPetLuaBinding() {
  static const bool installed = cvbind::setBindingStep(kPetBindingStep, &regPetLua);
  (void)installed;
}

}  // namespace client::characters
