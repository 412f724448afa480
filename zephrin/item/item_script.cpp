// The script class "Item". The record is byte-packed, so every property goes
// through a getter and a setter that copy the value: no reference to a
// packed field ever reaches the binding.
#include "zephrin/item_script.h"

#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

#include "zephrin/item.h"

namespace zephrin {
namespace {

// The accessor type is what the script sees and may be wider than the field. decltype of a plain
// member access is the field's declared type, so the setter cuts the value to that width without
// an error.
#define ITEM_FIELD(getter, setter, field, type)        \
  type getter(const Item& item) { return item.field; } \
  void setter(Item& item, type value) { item.field = static_cast<decltype(item.field)>(value); }

// These are free functions, since the binding needs an ordinary function address for each
// property. The slot is exposed as int so that Lua handles it as a number, whatever its width in
// the record.
ITEM_FIELD(getId, setId, nID, uint32_t)
ITEM_FIELD(getUid, setUid, nUID, uint32_t)
ITEM_FIELD(getSlot, setSlot, cSlot, int)
ITEM_FIELD(getCount, setCount, wCountOrEndure, uint16_t)
ITEM_FIELD(getEndureMax, setEndureMax, wCurrEndureMax, uint16_t)
ITEM_FIELD(getFlag, setFlag, wFlag, uint32_t)
ITEM_FIELD(getFreeze, setFreezeFlag, bFreeze, bool)
ITEM_FIELD(getTime, setTime, nTime, int32_t)
#undef ITEM_FIELD

#define ITEM_VIEW(getter, setter, view, setView, type)  \
  type getter(const Item& item) { return item.view(); } \
  void setter(Item& item, type value) { item.setView(value); }

ITEM_VIEW(getSkillId, setSkillId, skillId, setSkillId, uint16_t)
ITEM_VIEW(getSkillLevel, setSkillLevel, skillLevel, setSkillLevel, int)
ITEM_VIEW(getUses, setUses, numberOfUses, setNumberOfUses, uint32_t)
ITEM_VIEW(getMapId, setMapId, mapId, setMapId, uint16_t)
ITEM_VIEW(getX, setX, x, setX, float)
ITEM_VIEW(getY, setY, y, setY, float)
ITEM_VIEW(getZ, setZ, z, setZ, float)
#undef ITEM_VIEW

// Script indices arrive signed and are compared unsigned: a negative one is
// out of range.
int getHole(const Item& item, int index) { return item.hole(static_cast<uint32_t>(index)); }
int getAddPro(const Item& item, int index) { return item.additional(static_cast<uint32_t>(index)); }
// A negative value keeps its bit pattern: -1 is passed on as 0xFFFFFFFF.
void setAddPro(Item& item, int index, int value) {
  item.setAdditional(static_cast<uint32_t>(index), static_cast<uint32_t>(value));
}
// The value is cut to 16 bits before it reaches the item, so 65537 becomes 1.
void setHole(Item& item, int index, int value) {
  item.setHole(static_cast<uint32_t>(index), static_cast<uint16_t>(value));
}
// A free function with a fixed uint32_t result, which determines the type that the binding
// converts for Lua.
uint32_t timeRemain(const Item& item) { return item.getTimeRemain(); }
// Drops the bool of itemReadEx, so the script gets no return value. When the word count is
// refused, the item keeps its former content.
void readEx(Item& item, const luabind::object& table, bool relative) {
  itemReadEx(item, table, relative);
}

}  // namespace

// Scalar fields become properties, while the holes and additional properties need an index and are
// therefore methods. There are two table forms: read and write use one entry per field, readEx and
// writeEx use the packed bytes as 32-bit words. A table must be read by the partner of the method
// that filled it, as the two layouts differ.
luabind::scope itemScope() {
  using luabind::class_;
  using luabind::constructor;
  // The second constructor takes another Item, which lets a script make a copy that it can change
  // on its own.
  return class_<Item>("Item")
      .def(constructor<>())
      .def(constructor<const Item&>())
      .property("_nID", &getId, &setId)
      .property("_nUID", &getUid, &setUid)
      .property("_cSlot", &getSlot, &setSlot)
      .property("_wCountOrEndure", &getCount, &setCount)
      .property("_wCurrEndureMax", &getEndureMax, &setEndureMax)
      .property("_wFlag", &getFlag, &setFlag)
      .property("_bFreeze", &getFreeze, &setFreezeFlag)
      .def("GetEquipHole", &getHole)
      .def("GetEquipAddPro", &getAddPro)
      .property("_wSkillID", &getSkillId, &setSkillId)
      .property("_cSkillLevel", &getSkillLevel, &setSkillLevel)
      .def("setEquipAddPro", &setAddPro)
      .def("setEquipHole", &setHole)
      .property("_nNumberOfUses", &getUses, &setUses)
      .property("_nMapID", &getMapId, &setMapId)
      .property("_fX", &getX, &setX)
      .property("_fY", &getY, &setY)
      .property("_fZ", &getZ, &setZ)
      .property("_nTime", &getTime, &setTime)
      .def("getTimeRemain", &timeRemain)
      .def("read", &itemRead)
      .def("readEx", &readEx)
      .def("write", &itemWrite)
      .def("writeEx", &itemWriteEx);
}

// Kept apart from the class because getEquipSlot works on type bits and needs no item.
luabind::scope equipSlotScope() {
  // The lambda widens int8_t to int, so a type without a slot reaches the script as the number -1.
  return luabind::def(
      "getEquipSlot", +[](uint32_t bits) { return static_cast<int>(getEquipSlot(bits)); });
}

// The comma joins both scopes into one registration, and the unnamed module makes Item and
// getEquipSlot Lua globals.
void registerItemScript(lua_State* L) { luabind::module(L)[itemScope(), equipSlotScope()]; }

}  // namespace zephrin
