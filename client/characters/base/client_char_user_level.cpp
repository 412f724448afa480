// The local player's server properties, level and rage: the user record,
// the equipment dialog's texts, the "EXTRA" and "EXTRAMODIFY" attributes
// and the scripts' "SetExtDataValue" follow each property; a level-up
// shows its hints.
#include <lua.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "actor/actor_call.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "client/scripts/script_values.h"
#include "orvix/kernel/clock.h"
#include "script/event_dispatcher.h"
#include "script/script_call.h"
#include "zephrin/game_records.h"

namespace client::characters {
namespace {

constexpr const char* kExtra = "EXTRA";
constexpr const char* kExtraModify = "EXTRAMODIFY";
// The scripts' custom event of a level-up of the local player.
constexpr uint32_t kLevelUpEvent = 2;
// The classes without mana, whose level-up shows no MP line.
constexpr int32_t kManalessClassA = 1;
constexpr int32_t kManalessClassB = 8;

// What a property id of the user's table does.
enum class Apply { Bonus, Record, ExtData, RecordShown, Luck, EndTime, Look, HonorLimit };
struct PropertyRow {
  int32_t id;
  Apply apply;
  const char* name;  // the attribute or script name
};
constexpr PropertyRow kProperties[] = {
    {0, Apply::Bonus, "_nAbsStr"},     {1, Apply::Record, nullptr},
    {2, Apply::Bonus, "_nAbsAgi"},     {3, Apply::Bonus, "_nAbsInt"},
    {4, Apply::Bonus, "_nAbsSta"},     {5, Apply::ExtData, "_nAtk"},
    {6, Apply::ExtData, "_nDef"},      {7, Apply::ExtData, "_nMAtk"},
    {8, Apply::ExtData, "_nMDef"},     {9, Apply::ExtData, "_wVel"},
    {10, Apply::ExtData, "_wHit"},     {11, Apply::ExtData, "_wDodge"},
    {12, Apply::ExtData, "_cCStrike"}, {13, Apply::ExtData, "_cCrtAtk"},
    {14, Apply::ExtData, "_cBlock"},   {15, Apply::RecordShown, nullptr},
    {16, Apply::ExtData, "_wStr"},     {17, Apply::ExtData, "_wVit"},
    {18, Apply::ExtData, "_wAgi"},     {20, Apply::ExtData, "_wInt"},
    {27, Apply::ExtData, "_cAtkType"}, {28, Apply::ExtData, "_cDefType"},
    {30, Apply::Luck, "_nLuck"},       {35, Apply::ExtData, "_wExDmgP"},
    {36, Apply::ExtData, "_wExDmgM"},  {37, Apply::ExtData, "_wExCure"},
    {38, Apply::ExtData, "_wSfDmgP"},  {39, Apply::ExtData, "_wSfDmgM"},
    {40, Apply::ExtData, "_wSfCure"},  {54, Apply::Record, nullptr},
    {57, Apply::EndTime, nullptr},     {59, Apply::Look, nullptr},
    {60, Apply::Look, nullptr},        {71, Apply::HonorLimit, nullptr},
};

const PropertyRow* findProperty(int32_t id) {
  for (const PropertyRow& row : kProperties)
    if (row.id == id) return &row;
  return nullptr;
}

// The global script function "SetExtDataValue"(name, value), when there
// is one.
void setExtDataValue(const char* name, int32_t value) {
  orvix::script::ScriptCall("[CClientCharUser::setExtDataValue]", [&](lua_State* L) {
    lua_getglobal(L, "SetExtDataValue");
    if (lua_type(L, -1) != LUA_TFUNCTION) {
      lua_pop(L, 1);
      return;
    }
    lua_pushstring(L, name);
    lua_pushnumber(L, value);
    detail::protectedCall(L, 2);
  });
}

// "Battlefield.onUpperLimitHonorChange"(), when the scripts have it.
void honorLimitChanged() {
  orvix::script::ScriptCall("[CClientCharUser::updatePro]", [](lua_State* L) {
    if (!detail::pushGlobalFunction(L, "Battlefield", "onUpperLimitHonorChange")) return;
    detail::protectedCall(L, 0);
  });
}

int32_t clampToInt32(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// An "EXTRA" attribute cut toward zero; 0 for one that is no finite
// 32-bit number.
int32_t extraInteger(CClientCharUser& user, const char* key) {
  const double value = std::trunc(user.getNumberAttributeByName(kExtra, key));
  if (!std::isfinite(value) || value < std::numeric_limits<int32_t>::min() ||
      value > std::numeric_limits<int32_t>::max())
    return 0;
  return static_cast<int32_t>(value);
}

// The four attributes and the two maxima that a level-up reports.
struct LevelValues {
  int32_t attributes[4];
  int32_t maxHP;
  int32_t maxMP;
};
constexpr const char* kAttributeKeys[4] = {"_nStr", "_nAgi", "_nInt", "_nSta"};
constexpr const char* kChangeHints[4] = {"ROLE_STR_CHANGE", "ROLE_AGI_CHANGE", "ROLE_INT_CHANGE",
                                         "ROLE_STA_CHANGE"};
constexpr const char* kAddTexts[4] = {"ROLE_STR_ADD", "ROLE_AGI_ADD", "ROLE_INT_ADD",
                                      "ROLE_STA_ADD"};

LevelValues readLevelValues(CClientCharUser& user) {
  LevelValues values{};
  for (int i = 0; i < 4; ++i) values.attributes[i] = extraInteger(user, kAttributeKeys[i]);
  values.maxHP = extraInteger(user, "_nHPMax");
  values.maxMP = extraInteger(user, "_nMPMax");
  return values;
}

void hint(const char* key, int32_t value) {
  const cvdata::FormatArg args[] = {cvdata::FormatArg(value)};
  charKindPoints().showFormattedHint(key, args);
}

}  // namespace

bool CClientCharUser::updatePro(int32_t id, int32_t value) {
  UserDialogs& dialogs = userDialogs();
  // 1. The equipment dialog's text of the first sixteen ids.
  if (id >= 0 && id < 16) {
    char text[128];
    if (id >= 12 && id <= 14)
      std::snprintf(text, sizeof text, "%.2f%%%%", value / 2.55);
    else
      std::snprintf(text, sizeof text, "%d", value);
    dialogs.showPropertyText(id, text);
  }
  // 2. The player's own properties.
  if (CClientCharPlayer::updatePro(id, value)) return true;
  // 3. The user's table; the rest is the equipment dialog's.
  const PropertyRow* row = findProperty(id);
  if (row == nullptr) {
    dialogs.updateEquipProperty(id, value);
    return true;
  }
  switch (row->apply) {
    case Apply::Bonus: {
      const int64_t old = dialogs.storeRecordProperty(id, value);
      addAttributeByName(kExtraModify, row->name, clampToInt32(int64_t{value} - old));
      break;
    }
    case Apply::Record: dialogs.storeRecordProperty(id, value); break;
    case Apply::ExtData: setExtDataValue(row->name, value); break;
    case Apply::RecordShown:
      dialogs.storeRecordProperty(id, value);
      dialogs.refreshPropertyValue(id);
      break;
    case Apply::Luck: setAttributeByName(kExtra, row->name, value); break;
    case Apply::EndTime:
      // A timed value: its end on the millisecond tick, cleared below 1.
      dialogs.storeRecordProperty(
          id, value < 1 ? 0 : int64_t{orvix::kernel::GetTickMs()} + int64_t{value} * 1000);
      break;
    case Apply::Look: {
      dialogs.storeRecordProperty(id, value);
      // The first and the second byte of the look record.
      _lookInfo[id - 59] = static_cast<uint8_t>(value);
      setLookInfo(_lookInfo);
      const zephrin::PlayerData* record = dialogs.playerData();
      RefreshEquip(0, false, record != nullptr ? static_cast<uint32_t>(record->nDBID) : DBID);
      break;
    }
    case Apply::HonorLimit:
      if (zephrin::PlayerData* record = dialogs.playerData()) record->_nUpperLimitHonor = value;
      honorLimitChanged();
      break;
  }
  // 4. The maxima shown with the new values.
  dialogs.refreshUserHPMP();
  return true;
}

void CClientCharUser::setLevel(int32_t level) {
  UserDialogs& dialogs = userDialogs();
  zephrin::PlayerData* record = dialogs.playerData();
  // 1. The record's level before; the dialog (which counts the level-ups
  // from the level it keeps) and "EXTRA" take the new one.
  const int32_t old = record != nullptr ? record->Level : Level;
  dialogs.storeLevel(level);
  if (record != nullptr) record->Level = static_cast<int16_t>(level);
  setAttributeByName(kExtra, "_nLevel", level);
  // 2. A level-up: the values the scripts compute from the level before
  // and after, and the hints of their changes.
  if (level > old) {
    setAttributeByName(kExtra, "_nLevel", old);
    const LevelValues before = readLevelValues(*this);
    setAttributeByName(kExtra, "_nLevel", level);
    orvix::kernel::getScriptListenerRegistry().postCustomEvent(kLevelUpEvent, level, 0);
    if (level > client::scripts::scriptConfigValues().soulLevelUpHint)
      hint("ROLE_SOU_CAN_LEVEL", level);
    const LevelValues after = readLevelValues(*this);
    std::string summary;
    for (int i = 0; i < 4; ++i) {
      const int32_t change = clampToInt32(int64_t{after.attributes[i]} - before.attributes[i]);
      if (change == 0) continue;
      hint(kChangeHints[i], change);
      const char* add = charKindPoints().findString(kAddTexts[i]);
      summary += add != nullptr ? add : "";
      summary += std::to_string(change);
    }
    const cvdata::FormatArg levelUp[] = {cvdata::FormatArg(level),
                                         cvdata::FormatArg(summary.c_str())};
    charKindPoints().showFormattedHint("ROLE_LEVEL_UP", levelUp);
    if (after.maxHP != before.maxHP)
      hint("ROLE_HPMAX_CHANGE", clampToInt32(int64_t{after.maxHP} - before.maxHP));
    const int32_t classes = record != nullptr ? record->cJob : getClasses();
    if (classes != kManalessClassA && classes != kManalessClassB && after.maxMP != before.maxMP)
      hint("ROLE_MPMAX_CHANGE", clampToInt32(int64_t{after.maxMP} - before.maxMP));
  }
  // 3. The player's change, then what follows the level in the world.
  CClientCharPlayer::setLevel(level);
  CharacterWorld& world = characterWorld();
  world.checkNpcQuestState(nullptr);
  dialogs.refreshShownPetDialog();
  world.onUserLevelChanged();
}

void CClientCharUser::setRage(int32_t rage) {
  setAttributeByName(kExtra, "_nRage", rage);
  CClientCharPlayer::setRage(rage);
  const int32_t current = getRage();
  const int32_t max = getMaxRage();
  if (current >= 0 && max > 0) userDialogs().setPortraitRageBar(current, max);
  if (current != max) return;
  orvix::script::ScriptCall("[CClientCharUser::setRage]", [](lua_State* L) {
    if (!detail::pushGlobalFunction(L, "BeginnersGuide", "onRageFull")) return;
    detail::protectedCall(L, 0);
  });
}

}  // namespace client::characters
