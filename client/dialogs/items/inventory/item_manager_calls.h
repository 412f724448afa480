#pragma once
// How the inventory tells the scripts' per-item data that records moved,
// split or went: a function of the script table "ItemManager" called with
// slot numbers, skipped when the table or the function is missing, a
// failure logged with the caller's label. Main thread only.
#include <luabind/object.hpp>

#include <cstdint>

namespace client::dialogs {

enum class ScriptAnswer : uint8_t {
  kNotCalled,  // no such function, or the call failed
  kFalse,      // the function answered the boolean false
  kOther,      // any other answer
};

ScriptAnswer callItemManager(const char* function, const char* label, int32_t first);
ScriptAnswer callItemManager(const char* function, const char* label, int32_t first,
                             int32_t second);
// ItemManager.<function>(value, slot).
ScriptAnswer callItemManager(const char* function, const char* label, const luabind::object& value,
                             int32_t slot);

}  // namespace client::dialogs
