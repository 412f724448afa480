// The monster records for scripts.
#include <luabind/luabind.hpp>

#include "common/packed_field.h"
#include "script/registration_once.h"
#include "zephrin/game_records.h"

namespace zephrin {
namespace {

// Binds two monster record types to Lua through luabind. Single fields go out as properties with a
// getter and no setter, and array fields as methods that take an index. The small functions ahead
// of the registration adapt what a plain field getter does not cover: indexed entries and the name
// text. The registration function then ties them to their script names, once its guard has agreed.
int getSkill(const MobExtInfo& info, int i) { return ZEPHRIN_PACKED_ENTRY_OR_ZERO(info, skill, i); }
// Scripts know this as getSkillLevel. The index reaches the macro just as the script gave it, with
// no shift here from Lua's habit of counting from one.
int mobSkillLevel(const MobExtInfo& info, int i) {
  return ZEPHRIN_PACKED_ENTRY_OR_ZERO(info, skillLevel, i);
}
int32_t getCondition(const MobExtInfo& info, int i) {
  return ZEPHRIN_PACKED_ENTRY_OR_ZERO(info, skillCondition, i);
}
int32_t getParaX(const MobExtInfo& info, int i) {
  return ZEPHRIN_PACKED_ENTRY_OR_ZERO(info, skillConditionParaX, i);
}
int32_t getParaY(const MobExtInfo& info, int i) {
  return ZEPHRIN_PACKED_ENTRY_OR_ZERO(info, skillConditionParaY, i);
}
// Returns a std::string by value, so the script receives its own text and holds no pointer into
// the record.
std::string mobName(const MobBaseInfo& info) { return fieldText(info.name); }

}  // namespace

// Has to run on a Lua state before a record is handed to it, because luabind can pass an object to
// a script only when its class is registered in that state.
void registerMobRecords(lua_State* L) {
  // When the guard answers false, nothing below runs and no class is added by this call.
  if (!orvix::script::beginScriptRegistration(L, "registerMobRecords")) return;
  using luabind::class_;
  using R = MobBaseInfo;
  // Neither class has a constructor here, so scripts work on records that C++ hands them and
  // cannot create their own. The quoted names are what scripts depend on, and they do not always
  // match the field: _wStrRatePetMin reads StrRatePetMin. Renaming a field must therefore leave
  // its string alone. The module has no name, which puts both classes among the Lua globals.
  luabind::module(L)[class_<MobBaseInfo>("MobBaseInfo")
                         .property("ID", ZEPHRIN_GET(R, ID))
                         .property("Name", &mobName)
                         .property("Type", ZEPHRIN_GET(R, Type))
                         .property("Race", ZEPHRIN_GET(R, Race))
                         .property("Job", ZEPHRIN_GET(R, Job))
                         .property("AtkType", ZEPHRIN_GET(R, AtkType))
                         .property("DefType", ZEPHRIN_GET(R, DefType))
                         .property("StrBase", ZEPHRIN_GET(R, StrBase))
                         .property("VitBase", ZEPHRIN_GET(R, VitBase))
                         .property("AgiBase", ZEPHRIN_GET(R, AgiBase))
                         .property("IntBase", ZEPHRIN_GET(R, IntBase))
                         .property("StaBase", ZEPHRIN_GET(R, StaBase))
                         .property("StrRateMob", ZEPHRIN_GET(R, StrRateMob))
                         .property("VitRateMob", ZEPHRIN_GET(R, VitRateMob))
                         .property("AgiRateMob", ZEPHRIN_GET(R, AgiRateMob))
                         .property("IntRateMob", ZEPHRIN_GET(R, IntRateMob))
                         .property("StaRateMob", ZEPHRIN_GET(R, StaRateMob))
                         .property("_wStrRatePetMin", ZEPHRIN_GET(R, StrRatePetMin))
                         .property("_wVitRatePetMin", ZEPHRIN_GET(R, VitRatePetMin))
                         .property("_wAgiRatePetMin", ZEPHRIN_GET(R, AgiRatePetMin))
                         .property("_wIntRatePetMin", ZEPHRIN_GET(R, IntRatePetMin))
                         .property("_wStaRatePetMin", ZEPHRIN_GET(R, StaRatePetMin))
                         .property("_wStrRatePetMax", ZEPHRIN_GET(R, StrRatePetMax))
                         .property("_wVitRatePetMax", ZEPHRIN_GET(R, VitRatePetMax))
                         .property("_wAgiRatePetMax", ZEPHRIN_GET(R, AgiRatePetMax))
                         .property("_wIntRatePetMax", ZEPHRIN_GET(R, IntRatePetMax))
                         .property("_wStaRatePetMax", ZEPHRIN_GET(R, StaRatePetMax))
                         .property("Rare", ZEPHRIN_GET(R, Rare))
                         .property("_wBookID", ZEPHRIN_GET(R, BookID))
                         .property("_cTitle", ZEPHRIN_GET(R, Title)),
                     class_<MobExtInfo>("MobExtInfo")
                         .property("ID", ZEPHRIN_GET(MobExtInfo, ID))
                         .property("SubID", ZEPHRIN_GET(MobExtInfo, SubID))
                         .def("getSkill", &getSkill)
                         .def("getSkillLevel", &mobSkillLevel)
                         .def("getSkillCondition", &getCondition)
                         .def("getSkillConditionParaX", &getParaX)
                         .def("getSkillConditionParaY", &getParaY)];
}

}  // namespace zephrin
