// The calls into the script item manager. Each script function is loaded
// once and kept for the rest of the run; a failed load is tried again on
// the next call.
#include <cmath>
#include <luabind/luabind.hpp>

#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "zephrin/item_ex.h"

namespace zephrin {
namespace {

using orvix::kernel::LogError;

// The function under the dotted name, loaded on first use.
struct CachedFunction {
  const char* path;
  luabind::object function;
  // The handle is tested before the manager is asked, so a function that was found once is not
  // looked up again by its path.
  bool load() {
    if (function.is_valid() && luabind::type(function) == LUA_TFUNCTION) return true;
    return LuaManager::getInstance()->getLuaObj(function, path, LUA_TFUNCTION);
  }
};

// Truncates toward zero and keeps the low 32 bits, so 3.9 gives 3 and -1 gives 0xFFFFFFFF. The way
// through int64_t is needed because converting a negative double straight to an unsigned type is
// undefined. The limit lies just under 2^63, about 9.22e18; NaN and larger numbers give 0.
uint32_t numberAsU32(const luabind::object& value) {
  const double number = luabind::object_cast<double>(value);
  if (!std::isfinite(number) || std::fabs(number) >= 9.2e18) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(number)));
}

// Shared by all the setters below. The key is a string for extra data and an int for talents. True
// means that the script function was loaded and the call was made; it doesn't tell whether the
// script accepted the value.
template <class Key, class Value>
bool setValue(CachedFunction& setter, const char* label, const char* failure,
              const luabind::object& ex, Key key, Value value) {
  if (!setter.load()) {
    LogError("%s", failure);
    return false;
  }
  orvix::script::ScriptCall(label, [&](lua_State*) { setter.function(ex, key, value); });
  return true;
}

// Made on first use, after the manager, so it is gone before the manager.
CachedFunction& exSetter() {
  // One cached handle serves the four setItemExValue overloads, so the function is looked up once
  // for all of them.
  static CachedFunction setter{"ItemManager.ItemExtra.setValue", {}};
  return setter;
}
constexpr const char* kExSetterFailure =
    "[setItemExValue] load function: ItemManager.ItemExtra.setValue failed!\r\n";

}  // namespace

// Numbers and booleans both come back as 32 bits. A getter that can't be loaded gives 0, which
// differs from the result for a value of the wrong type.
uint32_t getItemExValue(const luabind::object& ex, const char* key) {
  static CachedFunction getter{"ItemManager.ItemExtra.getValue", {}};
  if (!getter.load()) {
    LogError("[getItemExValue] load function: ItemManager.ItemExtra.getValue failed!\r\n");
    return 0;
  }
  // The lambda has no declared return type, so its returns must all deduce to the same unsigned
  // type; hence the u suffixes.
  return orvix::script::ScriptCallResult("[getItemExValue]", 0u, [&](lua_State*) {
    const luabind::object value = getter.function(ex, key);
    switch (luabind::type(value)) {
      case LUA_TNUMBER: return numberAsU32(value);
      case LUA_TBOOLEAN: return luabind::object_cast<bool>(value) ? 1u : 0u;
      default:
        LogError("[getItemExValue] invalid ext value! sKey: %s\r\n", key);
        // As a signed number this is -1, which encodeItemEx takes as absent when it is a group's
        // first field, even in group 0, where 0 counts as present.
        return 0xFFFFFFFFu;
    }
  });
}

// A value of the wrong type gives 0 here, not all ones: the encoder keeps 4 bits, and all ones
// would be stored as talent value 15.
uint32_t getItemTalentValue(const luabind::object& talents, int index) {
  static CachedFunction getter{"ItemManager.TalentValue.getValue", {}};
  if (!getter.load()) {
    LogError("[getItemTalentValue] load function: ItemManager.TalentValue.getValue failed!\r\n");
    return 0;
  }
  return orvix::script::ScriptCallResult("[getItemTalentValue]", 0u, [&](lua_State*) {
    const luabind::object value = getter.function(talents, index);
    if (luabind::type(value) == LUA_TNUMBER) return numberAsU32(value);
    LogError("[getItemTalentValue] invalid talent value! index<%d>\r\n", index);
    return 0u;
  });
}

bool setItemExValue(const luabind::object& ex, const char* key, uint8_t value) {
  return setValue(exSetter(), "[setItemExValue]", kExSetterFailure, ex, key,
                  static_cast<int>(value));
}
bool setItemExValue(const luabind::object& ex, const char* key, uint16_t value) {
  return setValue(exSetter(), "[setItemExValue]", kExSetterFailure, ex, key,
                  static_cast<int>(value));
}
// A double holds every 32-bit value exactly, while an int would turn 0x80000000 and above
// negative.
bool setItemExValue(const luabind::object& ex, const char* key, uint32_t value) {
  return setValue(exSetter(), "[setItemExValue]", kExSetterFailure, ex, key,
                  static_cast<double>(value));
}
// Passed on unconverted, so the script receives a boolean; getItemExValue turns such a value back
// into 1 or 0.
bool setItemExValue(const luabind::object& ex, const char* key, bool value) {
  return setValue(exSetter(), "[setItemExValue]", kExSetterFailure, ex, key, value);
}

// Uses the talent table's own setter function, so it needs a handle apart from exSetter.
bool setItemTalentValue(const luabind::object& talents, int index, uint32_t value) {
  static CachedFunction setter{"ItemManager.TalentValue.setValue", {}};
  return setValue(
      setter, "[setItemTalentValue]",
      "[setItemTalentValue] load function: ItemManager.TalentValue.setValue failed!\r\n", talents,
      index, static_cast<double>(value));
}

}  // namespace zephrin
