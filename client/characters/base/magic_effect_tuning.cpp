// The tuning values of the floating combat texts and their loading from
// "Global_Config.EffectMode_0".
#include "client/characters/magic_effect_tuning.h"

#include <lua.h>

#include <cmath>
#include <luabind/luabind.hpp>
#include <string>

#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::characters {

namespace {

// Holds one shared set of values and refreshes it from a script table. The loader fills a copy
// through small readers that pair a type check with a range check, and the copy replaces the set
// only when the script call succeeded. A rejected single value keeps what was in force, while the
// offsets are rebuilt on every load. The column count has to be read before the offsets, because
// it sizes them.
const int32_t kDefaultOffsets[] = {0, 50, -50};

MagicEffectTuning defaults() {
  MagicEffectTuning tuning;
  tuning.offsetX.assign(std::begin(kDefaultOffsets), std::end(kDefaultOffsets));
  return tuning;
}

MagicEffectTuning& tuningInForce() {
  static MagicEffectTuning tuning = defaults();
  return tuning;
}

// offsetX sized to the column count, starting with 0, 50, -50.
void defaultOffsets(MagicEffectTuning& tuning) {
  // A column count of 5 gives 0, 50, -50, 0, 0, and a count of 2 gives 0, 50.
  tuning.offsetX.assign(static_cast<size_t>(tuning.maxColumn), 0);
  for (size_t i = 0; i < tuning.offsetX.size() && i < std::size(kDefaultOffsets); ++i)
    tuning.offsetX[i] = kDefaultOffsets[i];
}

// The field as a number; another type is logged by the type check.
bool numberField(const luabind::object& table, const char* key, double& out) {
  const luabind::object value = table[key];
  const std::string label = std::string("EffectMode_0.") + key;
  if (!LuaManager::getInstance()->checkObjType(value, LUA_TNUMBER, true, label.c_str()))
    return false;
  out = luabind::object_cast<double>(value);
  return true;
}

void keepLine(const char* key, double value) {
  orvix::kernel::LogInfo(
      "[g_LoadMagicEffect_Mode_0_Config] EffectMode_0.%s = %g is not usable; the value in "
      "force stays.\r\n",
      key, value);
}

// A duration, speed or line height: finite and above 0.
bool positive(double value) { return std::isfinite(value) && value > 0.0; }
// An integer value is the number cut towards 0, which must fit.
bool fitsInt32(double value) {
  // The open bounds admit fractions that are cut back into range: 2147483647.9 passes and is
  // stored as 2147483647, while 2147483648.0 fails. Casting a number beyond them would be
  // undefined.
  return std::isfinite(value) && value > INT32_MIN - 1.0 && value < INT32_MAX + 1.0;
}

void readFloat(const luabind::object& table, const char* key, float& out) {
  double value = 0;
  if (!numberField(table, key, value)) return;
  // The upper bound keeps the cast within what a float can hold.
  if (positive(value) && value <= 3.4e38)
    out = static_cast<float>(value);
  else
    keepLine(key, value);
}

void readInteger(const luabind::object& table, const char* key, int32_t& out,
                 bool (*valid)(double)) {
  double value = 0;
  if (!numberField(table, key, value)) return;
  if (valid(value))
    out = static_cast<int32_t>(value);
  else
    keepLine(key, value);
}

bool anyInteger(double value) { return fitsInt32(value); }
bool lineHeight(double value) { return fitsInt32(value) && std::trunc(value) > 0; }
// The column count sizes offsetX: a whole number 1..kMostColumns.
bool columnCount(double value) {
  return std::isfinite(value) && std::trunc(value) == value && value >= 1 &&
         value <= MagicEffectTuning::kMostColumns;
}

void readOffsets(const luabind::object& table, MagicEffectTuning& tuning) {
  // Without an offsetX table every column stays at 0, not at the defaults 0, 50, -50.
  tuning.offsetX.assign(static_cast<size_t>(tuning.maxColumn), 0);
  const luabind::object offsets = table["offsetX"];
  if (luabind::type(offsets) != LUA_TTABLE) return;
  for (size_t i = 0; i < tuning.offsetX.size(); ++i) {
    const luabind::object entry = offsets[static_cast<int>(i + 1)];
    // NAN sends an entry of another type down the same path as a number that does not fit: it is
    // logged and its column stays 0.
    const double value =
        luabind::type(entry) == LUA_TNUMBER ? luabind::object_cast<double>(entry) : NAN;
    if (fitsInt32(value)) {
      tuning.offsetX[i] = static_cast<int32_t>(value);
    } else {
      orvix::kernel::LogError(
          "[g_LoadMagicEffect_Mode_0_Config] <qorwen> EffectMode_0.offsetX[%d] is't number!\r\n",
          static_cast<int>(i + 1));
    }
  }
}

}  // namespace

// The reference is to the live set, so a load or reset changes the values seen through it;
// pointers into offsetX must not be kept across either.
const MagicEffectTuning& magicEffectTuning() { return tuningInForce(); }

void resetMagicEffectTuning() { tuningInForce() = defaults(); }

void g_LoadMagicEffect_Mode_0_Config() {
  // Filled in a copy, so that a script failure half-way changes nothing.
  MagicEffectTuning next = tuningInForce();
  const bool done = orvix::script::ScriptCall("g_LoadMagicEffect_Mode_0_Config", [&](lua_State* L) {
    const luabind::object config = luabind::globals(L)["Global_Config"];
    // The second test indexes config and so runs only once config is known to be a table. When
    // either table is absent, only the offsets change.
    if (luabind::type(config) != LUA_TTABLE ||
        luabind::type(config["EffectMode_0"]) != LUA_TTABLE) {
      defaultOffsets(next);
      return;
    }
    const luabind::object mode = config["EffectMode_0"];
    readFloat(mode, "nDuration", next.duration);
    readFloat(mode, "MAGICEFFECT_0_SPEED", next.speed);
    readInteger(mode, "nMaxColumn", next.maxColumn, &columnCount);
    readInteger(mode, "nMaxOffsetY", next.maxOffsetY, &anyInteger);
    readInteger(mode, "nLineHeight", next.lineHeight, &lineHeight);
    readOffsets(mode, next);
  });
  if (done) tuningInForce() = std::move(next);
}

}  // namespace client::characters
