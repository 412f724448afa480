// The pet record's calls into the scripts and the pet link record.
#include "client/dialogs/character/pet_scripts.h"

#include <lua.h>

#include <cmath>
#include <cstring>
#include <luabind/luabind.hpp>

#include "client/data/goods.h"
#include "client/data/mob_db.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"
#include "zephrin/lua_enum.h"

namespace client::dialogs {
namespace {

using orvix::kernel::LogError;
using orvix::script::ScriptCall;
using orvix::script::ScriptCallResult;

// Carries pet data between the C++ records and the Lua scripts. Each call finds its script
// function by name, checks its type, hands over the pet as a script object and turns the result
// into a plain C++ value, with 0 or an empty string when something is missing or of the wrong
// type. The two Attribute functions are looked up once and kept in static objects, which
// ResetPetScriptFunctions empties; the other functions are looked up on each call. MakePetLink
// combines script attributes with record fields.
constexpr size_t kNameBytes = 30;

// A global table's member, nil when either is missing.
luabind::object member(lua_State* L, const char* table, const char* name) {
  const luabind::object global = luabind::globals(L)[table];
  // Indexing something that is not a table could raise a Lua error, so an empty object is returned
  // instead; isFunction accepts that and answers false.
  if (luabind::type(global) != LUA_TTABLE) return luabind::object();
  return global[name];
}
bool isFunction(const luabind::object& object) {
  // Validity comes first, since an empty object belongs to no Lua state whose type could be asked.
  return object.is_valid() && luabind::type(object) == LUA_TFUNCTION;
}

// The "Attribute" functions, kept once found.
luabind::object& attributeGetter() {
  // A luabind object refers to a value inside one Lua state, so what is kept here must not be used
  // with, or outlive, another state.
  static luabind::object function;
  return function;
}
luabind::object& attributeSetter() {
  static luabind::object function;
  return function;
}
luabind::object& resolved(luabind::object& kept, lua_State* L, const char* name) {
  // A failed lookup is not remembered: the next call tries again, so the scripts may define the
  // function later.
  if (!isFunction(kept)) kept = member(L, "Attribute", name);
  return kept;
}

// A number as a 16-bit field: what is not finite reads 0.
uint16_t field16(double value) {
  // The range test keeps the cast to int64_t defined. The second cast then keeps the low 16 bits,
  // so 70000 gives 4464 and -1 gives 65535, while infinity gives 0.
  return std::isfinite(value) && std::fabs(value) < 4294967296.0
             ? static_cast<uint16_t>(static_cast<int64_t>(value))
             : 0;
}

std::string mobName(int32_t mobId) {
  const auto& mob = cvdata::CMobDB::instance().getMobInfo(static_cast<uint32_t>(mobId));
  return std::string(mob.name, strnlen(mob.name, kNameBytes));
}

// The record as the scripts are handed it: its own unit when it has one.
template <class Record>
luabind::object unitOf(lua_State* L, Record* pet) {
  return pet->_pUnit.is_valid() ? pet->_pUnit : luabind::object(L, pet);
}

}  // namespace

// Returns true only after initActor has been called; each missing table or function leaves the
// result false. With a source, the script receives both pets, which is how beginPointEditing sets
// up its working copy from the selected pet.
bool PetLuaInitData(ClientPetData& pet, const ClientPetData* source) {
  bool done = false;
  ScriptCall("[CDlgPet::ClientPetData::luaInitData]", [&](lua_State* L) {
    LuaManager* manager = LuaManager::getInstance();
    const luabind::object classExt = luabind::globals(L)["ClassExt"];
    if (!manager->checkObjType(classExt, LUA_TTABLE, true,
                               "CDlgPet::ClientPetData::luaInitData -- ClassExt"))
      return;
    const luabind::object petClass = classExt["ClassExt_C_Pet"];
    if (!manager->checkObjType(petClass, LUA_TTABLE, true,
                               "CDlgPet::ClientPetData::luaInitData -- ClassExt_C_Pet"))
      return;
    const luabind::object init = petClass["initActor"];
    if (!manager->checkObjType(init, LUA_TFUNCTION, true,
                               "CDlgPet::ClientPetData::luaInitData -- ClassExt_C_Pet.initActor"))
      return;
    if (source != nullptr)
      luabind::call_function<void>(init, unitOf(L, &pet), unitOf(L, source));
    else
      luabind::call_function<void>(init, unitOf(L, &pet));
    done = true;
  });
  return done;
}

// Passes the extension to the pet's own script object as a method call, with _Actor as the first
// argument. Without a valid _Actor table nothing is called and the result is false, so the object
// has to be set up first.
bool PetAcceptClassExt(ClientPetData& pet, const luabind::object& extension) {
  return ScriptCallResult("[CDlgPet::ClientPetData::acceptClassExt]", false, [&](lua_State*) {
    if (!pet._Actor.is_valid() || luabind::type(pet._Actor) != LUA_TTABLE) return false;
    const luabind::object method = pet._Actor["funcChangeAccept2Data"];
    if (!LuaManager::getInstance()->checkObjType(
            method, LUA_TFUNCTION, true,
            "CDlgPet::ClientPetData::acceptClassExt -- funcChangeAccept2Data"))
      return false;
    luabind::call_function<void>(method, pet._Actor, extension);
    return true;
  });
}

double PetNumberAttribute(ClientPetData& pet, const char* group, const char* name) {
  const int32_t type = zephrin::attributeTypeEnum().getEnum(group);
  // 0 stands for a group name the script enumeration does not know, and is rejected before any
  // script is called.
  if (type == 0) {
    LogError(
        "[CDlgPet::ClientPetData::getNumberAttributeByName]:getNumberAttributeByName,"
        "sAtrTypeName=%s is not index of  Attribute.ENUM_ATTRIBUTE_TYPE in LUA\t\n",
        group);
    return 0.0;
  }
  return ScriptCallResult("getNumberAttributeByName", 0.0, [&](lua_State* L) {
    const luabind::object& get = resolved(attributeGetter(), L, "luaGetEntityAttribute");
    if (!isFunction(get)) return 0.0;
    const luabind::object value =
        luabind::call_function<luabind::object>(get, unitOf(L, &pet), type, name);
    // Anything but a number reads as 0.0, so a caller cannot tell an absent attribute from one
    // that is zero.
    return luabind::type(value) == LUA_TNUMBER ? luabind::object_cast<double>(value) : 0.0;
  });
}

void PetClearAttribute(ClientPetData& pet, const char* group, const char* name) {
  const int32_t type = zephrin::attributeTypeEnum().getEnum(group);
  if (type == 0) {
    LogError(
        "[Entity::setAttributeNilByName]:sAtrTypeName=%s is not index of  "
        "Attribute.ENUM_ATTRIBUTE_TYPE in LUA! \t\n",
        group);
    return;
  }
  ScriptCall("setAttributeNilByName", [&](lua_State* L) {
    const luabind::object& set = resolved(attributeSetter(), L, "luaSetEntityAttribute");
    if (isFunction(set))
      luabind::call_function<void>(set, unitOf(L, &pet), type, name, luabind::object());
  });
}

// Has to run while the old Lua state still exists, because emptying the objects releases their
// references in it. The next attribute call looks the functions up again.
void ResetPetScriptFunctions() {
  attributeGetter() = luabind::object();
  attributeSetter() = luabind::object();
}

int32_t PetClassExtValue(const ClientPetData& pet, const char* key) {
  int32_t value = 0;
  if (!cvdata::getClassExtXValue(pet._Actor, key, value)) return 0;
  return value;
}

int64_t PetExpCeiling(int32_t level, int32_t mobId) {
  return ScriptCallResult("Pet_Exp_Config.getExpValue", int64_t{0}, [&](lua_State* L) {
    const luabind::object get = member(L, "Pet_Exp_Config", "getExpValue");
    if (!isFunction(get)) return int64_t{0};
    const luabind::object value = luabind::call_function<luabind::object>(get, level, mobId);
    if (luabind::type(value) != LUA_TNUMBER) return int64_t{0};
    const double number = luabind::object_cast<double>(value);
    // The limit lies just below the largest int64_t, about 9.22e18, so the cast stays defined.
    // NaN, infinity and larger values give 0, the same as a missing function.
    return std::isfinite(number) && std::fabs(number) < 9.0e18 ? static_cast<int64_t>(number)
                                                               : int64_t{0};
  });
}

// Asks the script for a name built from the creature's data and the pet's TITLE value, which is 0
// when the pet has none. An empty answer, whether from a missing function or a result that is not
// a string, falls back to the creature's name. Either way the result has at most 30 bytes.
std::string PetInitName(const ClientPetData& pet) {
  const int32_t title = PetClassExtValue(pet, "TITLE");
  std::string name = ScriptCallResult("CDlgPet::getPetInitName", std::string(), [&](lua_State* L) {
    const luabind::object get = member(L, "PetManage", "getInitPetName");
    if (!isFunction(get)) return std::string();
    const auto& mob =
        cvdata::CMobDB::instance().getMobInfo(static_cast<uint32_t>(pet.petData._nMobID));
    // The creature's entry goes over as a pointer, so the script works on the database entry
    // itself and not on a copy; const keeps it from being changed.
    const luabind::object value = luabind::call_function<luabind::object>(
        get, static_cast<const zephrin::MobBaseInfo*>(&mob), title);
    return luabind::type(value) == LUA_TSTRING ? luabind::object_cast<std::string>(value)
                                               : std::string();
  });
  if (name.empty()) return mobName(pet.petData._nMobID);
  return name.substr(0, kNameBytes);
}

std::string PetQualityText(int32_t quality) {
  return ScriptCallResult(
      "[CDlgPet::getQualityStringValue]PetManage.getQualityStringByID", std::string(),
      [&](lua_State* L) {
        const luabind::object get = member(L, "PetManage", "getQualityStringByID");
        if (!isFunction(get)) return std::string();
        // The text comes wholly from the script; without the function or a string result the
        // caller gets an empty text.
        const luabind::object value = luabind::call_function<luabind::object>(get, quality);
        return luabind::type(value) == LUA_TSTRING ? luabind::object_cast<std::string>(value)
                                                   : std::string();
      });
}

PetLinkRecord MakePetLink(ClientPetData& pet) {
  const zephrin::PetData& record = pet.petData;
  PetLinkRecord link{};
  link.mobId = static_cast<uint32_t>(record._nMobID);
  link.hp = static_cast<uint32_t>(record._nHP);
  link.mp = static_cast<uint32_t>(record._nMP);
  // These values come from the script's EXTRA attributes, with 0.0 as the default, and are
  // narrowed by field16. The rates below are copied straight from the record, so the link mixes
  // computed and stored data.
  link.str = field16(pet.getAttribute("EXTRA", "_nStr", 0.0));
  link.vit = 0;
  link.sta = field16(pet.getAttribute("EXTRA", "_nSta", 0.0));
  link.agi = field16(pet.getAttribute("EXTRA", "_nAgi", 0.0));
  link.intel = field16(pet.getAttribute("EXTRA", "_nInt", 0.0));
  link.strRate = record._wStrRate;
  link.vitRate = record._wVitRate;
  link.staRate = record._wStaRate;
  link.agiRate = record._wAgiRate;
  link.intRate = record._wIntRate;
  return link;
}

}  // namespace client::dialogs
