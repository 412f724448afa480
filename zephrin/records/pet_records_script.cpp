// The pet records and the pet constants for scripts.
#include <luabind/luabind.hpp>

#include "common/constant_table.h"
#include "common/packed_field.h"
#include "script/registration_once.h"
#include "zephrin/game_records.h"

namespace zephrin {
namespace {

// Binds the pet records to Lua and publishes the pet limits as Lua globals. Learned skills are
// reached by index through small adapter functions, while the other numbers are bound directly as
// properties. Classes and constants sit behind the same guard, so a refused registration adds
// neither.
int learnedSkillId(const PetData& pet, int index) {
  return ZEPHRIN_PACKED_ENTRY_OR_ZERO(pet, learnedSkillId, index);
}
int learnedSkillLevel(const PetData& pet, int index) {
  return ZEPHRIN_PACKED_ENTRY_OR_ZERO(pet, learnedSkillLevel, index);
}
// Bound as a method, so scripts write pet:getName(), where the monster record offers its name as a
// property.
std::string petName(const PetData& pet) { return fieldText(pet.name); }

}  // namespace

void registerPetRecords(lua_State* L) {
  if (!orvix::script::beginScriptRegistration(L, "registerPetRecords")) return;
  using luabind::class_;
  using R = PetData;
  // PetCompoundInfo is registered without members: a script can hold such an object and pass it
  // back to C++, but can read nothing from it. In PetData a property with only a getter is
  // read-only for scripts, as with _nUID, _cPos, _nMobID and _wFaith; adding a setter is what
  // opens a field to script changes.
  luabind::module(
      L)[class_<PetCompoundInfo>("PetCompoundInfo"),
         class_<PetData>("PetData")
             .property("_nUID", ZEPHRIN_GET(R, _nUID))
             .property("_cPos", ZEPHRIN_GET(R, _cPos))
             .property("_nMobID", ZEPHRIN_GET(R, _nMobID))
             .def("getName", &petName)
             .property("_cLevel", ZEPHRIN_GET(R, _cLevel), ZEPHRIN_SET(R, _cLevel))
             .property("_nExp", ZEPHRIN_GET(R, _nExp), ZEPHRIN_SET(R, _nExp))
             .property("_wFaith", ZEPHRIN_GET(R, _wFaith))
             .property("_nHP", ZEPHRIN_GET(R, _nHP), ZEPHRIN_SET(R, _nHP))
             .property("_nMP", ZEPHRIN_GET(R, _nMP), ZEPHRIN_SET(R, _nMP))
             .property("_wStr", ZEPHRIN_GET(R, _wStr), ZEPHRIN_SET(R, _wStr))
             .property("_wVit", ZEPHRIN_GET(R, _wVit), ZEPHRIN_SET(R, _wVit))
             .property("_wAgi", ZEPHRIN_GET(R, _wAgi), ZEPHRIN_SET(R, _wAgi))
             .property("_wInt", ZEPHRIN_GET(R, _wInt), ZEPHRIN_SET(R, _wInt))
             .property("_wSta", ZEPHRIN_GET(R, _wSta), ZEPHRIN_SET(R, _wSta))
             .property("_wStrRate", ZEPHRIN_GET(R, _wStrRate), ZEPHRIN_SET(R, _wStrRate))
             .property("_wVitRate", ZEPHRIN_GET(R, _wVitRate), ZEPHRIN_SET(R, _wVitRate))
             .property("_wAgiRate", ZEPHRIN_GET(R, _wAgiRate), ZEPHRIN_SET(R, _wAgiRate))
             .property("_wIntRate", ZEPHRIN_GET(R, _wIntRate), ZEPHRIN_SET(R, _wIntRate))
             .property("_wStaRate", ZEPHRIN_GET(R, _wStaRate), ZEPHRIN_SET(R, _wStaRate))
             .property("_wAddPoint", ZEPHRIN_GET(R, _wAddPoint), ZEPHRIN_SET(R, _wAddPoint))
             .def("getLearnedSkillID", &learnedSkillId)
             .def("getLearnedSkillLevel", &learnedSkillLevel)
             .property("_nRebirth", ZEPHRIN_GET(R, _nRebirth), ZEPHRIN_SET(R, _nRebirth))
             .property("_bFromLv1", ZEPHRIN_GET(R, _bFromLv1), ZEPHRIN_SET(R, _bFromLv1))];
  constants::setGlobalNumber(L, "MAX_ROLEPET_NUM_PET", 20);
  constants::setGlobalNumber(L, "MAX_ROLEPET_NUM_LANSQUENET", 20);
  // One more than the two limits above together: 20 + 20 + 1 = 41. The three are separate
  // literals, so changing one does not adjust the others.
  constants::setGlobalNumber(L, "MAX_ROLEPET_NUM", 41);
  constants::setGlobalNumber(L, "NORMAL_ROLEPET_NUM", 5);
  constants::setGlobalNumber(L, "NORMAL_ROLELANSQUENET_NUM", 5);
}

}  // namespace zephrin
