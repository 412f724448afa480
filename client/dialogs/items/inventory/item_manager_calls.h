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
ScriptAnswer callItemManager(const char* function, const char* label, int32_t first, int32_t second,
                             bool third);
// ItemManager.<function>(value, slot).
ScriptAnswer callItemManager(const char* function, const char* label, const luabind::object& value,
                             int32_t slot);

// The rare (or else the quality) level of ItemManager.getItemExtra(slot):
// the field "_nRareLevel" or "_nQualityLevel" of the table it gives; -1
// when the function is missing, gives no table or the field is no number,
// and when the call fails (logged with the label).
int32_t itemExtraLevel(const char* label, int32_t slot, bool rare);

}  // namespace client::dialogs
