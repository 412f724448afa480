// Extra-data objects made by the script item manager, from a mail
// attachment's table encoding, and equipment entries with their quality.
#include <luabind/luabind.hpp>

#include "codec/byte_order.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "zephrin/item.h"
#include "zephrin/item_ex.h"
#include "zephrin/lua_table_codec.h"

namespace zephrin {

luabind::object newItemExtra() {
  return orvix::script::ScriptCallResult("newItemExtra", luabind::object(), [](lua_State* L) {
    LuaManager* manager = LuaManager::getInstance();
    luabind::object nil;
    const luabind::object items = manager->getGlobals()["ItemManager"];
    if (!manager->checkObjType(items, LUA_TTABLE, true, "newItemExtra - newItemExtra")) return nil;
    const luabind::object extra = items["ItemExtra"];
    if (!manager->checkObjType(extra, LUA_TTABLE, true, "newItemExtra - ItemManager.ItemExtra"))
      return nil;
    luabind::object make = extra["new"];
    if (!manager->checkObjType(make, LUA_TFUNCTION, true,
                               "newItemExtra - ItemManager.ItemExtra:new"))
      return nil;
    (void)L;
    return luabind::object(make(extra));
  });
}

luabind::object buffer2ItemExt(const uint8_t* bytes, size_t size) {
  luabind::object result = newItemExtra();
  LuaManager* manager = LuaManager::getInstance();
  static constexpr const char* kTable = "TEMP_ITEM_EXTRA_ARRAY_TABLE";
  manager->newTable(manager->getGlobals(), kTable);
  LuaMsgBuffer buffer(256);
  int32_t position = 0;
  if (bytes == nullptr || !buffer.append(bytes, size) ||
      !LuaUtil::decodeTable(manager->getGlobals()[kTable], buffer, position, kTable)) {
    orvix::kernel::LogError("[buffer2ItemExt]: the item extra data does not decode! \r\n");
    return luabind::object();
  }
  orvix::script::ScriptCall("[buffer2ItemExt]", [&](lua_State*) {
    const luabind::object items = manager->getGlobals()["ItemManager"];
    if (!manager->checkObjType(items, LUA_TTABLE, true, "buffer2ItemExt - ItemManager")) return;
    luabind::object convert = items["itemArrayToItemExtra"];
    if (!manager->checkObjType(convert, LUA_TFUNCTION, true,
                               "buffer2ItemExt - ItemManager.itemArrayToItemExtra"))
      return;
    convert(result, manager->getGlobals()[kTable]);
  });
  return result;
}

void setFromEquipEntry(const uint8_t* entry, Item& item, uint32_t databaseId) {
  item.nID = codec::loadU32(entry);
  item.cSlot = entry[4];
  item.wCountOrEndure = codec::loadU16(entry + 5);
  for (int i = 0; i < 4; ++i) item.holes[i] = codec::loadU16(entry + 8 + 2 * i);
  const uint8_t slot = entry[4];
  const uint8_t quality = entry[7];
  orvix::script::ScriptCall("[setFromEquipEntry]", [&](lua_State*) {
    luabind::object setQuality;
    const luabind::object items = LuaManager::getInstance()->getGlobals()["ItemManager"];
    if (luabind::type(items) != LUA_TTABLE) return;
    setQuality = items["setEquipQualityLevelByDBID"];
    if (luabind::type(setQuality) != LUA_TFUNCTION) return;
    setQuality(databaseId, static_cast<int>(slot), static_cast<int>(quality));
  });
}

}  // namespace zephrin
