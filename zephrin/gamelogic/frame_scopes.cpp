// The own list's scopes whose natives belong to the frame drive, the
// formulas, encouragement and the buff functions.
#include <luabind/luabind.hpp>

#include <array>
#include <string>
#include <utility>

#include "gamelogic/function_scopes.h"
#include "zephrin/buffer_funcs.h"
#include "zephrin/encourage_record.h"
#include "zephrin/event_drive.h"
#include "zephrin/formula_manager.h"
#include "zephrin/function_timer.h"

namespace zephrin::gamelogic {
namespace {

// A property getter receives just the object, so the index is baked into the function as a
// template argument, giving each shown parameter a getter of its own.
template <int Index>
int32_t charParamValue(const CharFormulaParam& param) {
  return param.values[kCharParamShownFrom + Index];
}

// luabind keeps the names' addresses until the scope is registered.
const std::array<std::string, kCharParamShown>& charParamNames() {
  // Built once, on the first call, and never changed afterwards, so the c_str() pointers handed to
  // luabind stay valid. A local array would leave them dangling.
  static const std::array<std::string, kCharParamShown> names = [] {
    std::array<std::string, kCharParamShown> all;
    for (int i = 0; i < kCharParamShown; ++i) all[i] = charParamName(i);
    return all;
  }();
  return names;
}

// The fold registers one property for each index in rising order and pairs name i with
// values[kCharParamShownFrom + i]. Names and getters share the index, so they cannot drift apart
// here.
template <int... Index>
luabind::scope charParamClass(std::integer_sequence<int, Index...>) {
  luabind::class_<CharFormulaParam> shown("CharFormulaParam");
  // Cast to void: a comma between two scopes would chain them instead.
  ((void)shown.property(charParamNames()[Index].c_str(), &charParamValue<Index>), ...);
  return shown;
}

// Bound without an adopt policy, so the script gets a borrowed pointer and does not delete the
// object.
CharFormulaParam* getCharParam(int32_t jobId) {
  return FormulaManager::getInstance().getCharParam(jobId);
}

// A free function whose first parameter is the object can be bound like a method; scripts call it
// as timer:check(label) and get no result.
void checkTimer(const CFunctionTimer& timer, const char* label) { timer.check(label); }

}  // namespace

luabind::scope eventDriveLoadScope() {
  return luabind::def("SetEventDriveLoad", &SetEventDriveLoad);
}

// The comma is luabind's own operator, which joins both classes into the single scope returned.
luabind::scope bufferFuncAndCharParamScopes() {
  return luabind::class_<LuaBufferFuncData>("LuaBufferFuncData")
             .def_readonly("_nFunc", &LuaBufferFuncData::_nFunc)
             .def_readonly("_nValue", &LuaBufferFuncData::_nValue),
         charParamClass(std::make_integer_sequence<int, kCharParamShown>());
}

luabind::scope getCharParamScope() { return luabind::def("GetCharParam", &getCharParam); }

luabind::scope encourageRecordScope() {
  return luabind::class_<EncourageRecord>("EncourageRecord")
      .def("getWeeklyOnlineTime", &EncourageRecord::getWeeklyOnlineTime)
      .def("getWeeklyContinuousLogin", &EncourageRecord::getWeeklyContinuousLogin)
      .def("getCurrentOnlineTime", &EncourageRecord::getCurrentOnlineTime);
}

luabind::scope functionTimerScope() {
  // Unlike the other classes bound here, this one has a constructor, so scripts can create timers
  // themselves; such an object belongs to Lua and goes when it is collected.
  return luabind::class_<CFunctionTimer>("CFunctionTimer")
      .def(luabind::constructor<const char*, uint32_t>())
      .def("check", &checkTimer);
}

}  // namespace zephrin::gamelogic
