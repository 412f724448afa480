// Message 1232, the weapon ranking chart: a count at byte 2 and entries of
// 1086 bytes from byte 7, each with four values, a name, an item in its
// compact form and a script table after it. Only the entries that lie
// wholly inside the message are read; the item decodes into a scratch
// record and the table within its entry's bytes. Each entry's table that
// decodes reaches "RankingCharts", and the chart is drawn again after the
// loop.
#include <lua.h>

#include <cstring>
#include <luabind/luabind.hpp>
#include <string>

#include "actor/actor_call.h"
#include "client/characters/client_char_user.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "zephrin/item.h"
#include "zephrin/lua_table_codec.h"

namespace client::characters {
namespace {

constexpr uint32_t kCountAt = 2;
constexpr uint32_t kFirstEntryAt = 7;
constexpr uint32_t kEntryBytes = 1086;
constexpr uint32_t kNameAt = 20;
constexpr uint32_t kNameRoom = 66;
constexpr uint32_t kItemAt = kNameAt + kNameRoom;
// The chart type and page the scripts draw again.
constexpr int32_t kWeaponChartType = 3;
constexpr int32_t kFirstPage = 1;
constexpr const char* kLabel = "[CClientCharUser::onSR2CWeaponRankChart]";

int32_t readI32(const uint8_t* at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | at[i];
  return static_cast<int32_t>(value);
}

// One entry as the scripts get it.
struct ChartEntry {
  int32_t first = 0, second = 0, third = 0, fourth = 0;
  std::string name;
  zephrin::Item item;
};

void readValues(const uint8_t* entry, ChartEntry& out) {
  out.first = readI32(entry);
  out.third = readI32(entry + 8);
  out.second = readI32(entry + 12);
  out.fourth = readI32(entry + 16);
  const char* name = reinterpret_cast<const char*>(entry + kNameAt);
  out.name.assign(name, strnlen(name, kNameRoom));
}

// "RankingCharts.FUNCTION" with the arguments push pushes (their count);
// skipped without the function, a script error logged under the label.
template <typename Push>
void callCharts(const char* function, Push&& push) {
  orvix::script::ScriptCall(kLabel, [&](lua_State* L) {
    if (!detail::pushGlobalFunction(L, "RankingCharts", function)) return;
    detail::protectedCall(L, push(L));
  });
}

bool chartsTable() {
  return orvix::script::ScriptCallResult(kLabel, false, [](lua_State* L) {
    const luabind::object charts = luabind::globals(L)["RankingCharts"];
    return LuaManager::getInstance()->checkObjType(
        charts, LUA_TTABLE, true, "[CClientCharUser::onSR2CWeaponRankChart] - RankingCharts");
  });
}

}  // namespace

int32_t CClientCharUser::onSR2CWeaponRankChart(const uint8_t* message, uint32_t length) {
  if (message == nullptr || length <= kCountAt) {
    orvix::kernel::LogInfo("%s bad length %u\r\n", kLabel, length);
    return -1;
  }
  const uint32_t claimed = message[kCountAt];
  const uint32_t inside = length > kFirstEntryAt ? (length - kFirstEntryAt) / kEntryBytes : 0;
  const uint32_t count = claimed < inside ? claimed : inside;
  if (claimed > inside)
    orvix::kernel::LogInfo("%s count %u but only %u whole entries in %u bytes: %u read\r\n", kLabel,
                           claimed, inside, length, count);
  if (!chartsTable()) return 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* entry = message + kFirstEntryAt + i * kEntryBytes;
    ChartEntry values;
    readValues(entry, values);
    // A short or bad item leaves the record empty; the table follows the
    // bytes the item took.
    const int32_t itemRoom = static_cast<int32_t>(kEntryBytes - kItemAt);
    int32_t itemBytes = values.item.decode(entry + kItemAt, itemRoom, false);
    if (itemBytes <= 0) {
      values.item.clear();
      itemBytes = 0;
    }
    bool decoded = false;
    luabind::object table;
    orvix::script::ScriptCall(kLabel, [&](lua_State* L) {
      table = luabind::newtable(L);
      decoded = AppendLuaDataStream::stream2LuaTable(table, entry + kItemAt + itemBytes,
                                                     static_cast<size_t>(itemRoom - itemBytes));
    });
    if (!decoded) continue;
    callCharts("addWeapinInfoToContainer", [&](lua_State* L) {
      luabind::object(L, values.item).push(L);
      table.push(L);
      lua_pushnumber(L, values.second);
      return 3;
    });
    callCharts("onReceiveChartWeaponData", [&](lua_State* L) {
      lua_pushlstring(L, values.name.data(), values.name.size());
      lua_pushnumber(L, values.first);
      lua_pushnumber(L, values.second);
      lua_pushnumber(L, values.third);
      lua_pushnumber(L, values.fourth);
      return 5;
    });
  }
  callCharts("updateChartByChartType", [](lua_State* L) {
    lua_pushnumber(L, kWeaponChartType);
    lua_pushnumber(L, kFirstPage);
    lua_pushboolean(L, 1);
    return 3;
  });
  return 0;
}

}  // namespace client::characters
