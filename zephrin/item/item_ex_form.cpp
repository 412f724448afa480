// The binary form of item extra data.
#include <cstring>
#include <luabind/luabind.hpp>
#include <string>

#include "codec/byte_order.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "zephrin/item_ex.h"

namespace zephrin {
namespace {

using orvix::kernel::LogError;

// Names one value of the form: the script key it is read from and written to, and how many bytes
// it takes. The byte order is fixed by storeExField and load, lowest byte first.
struct ExFormField {
  const char* key;
  uint8_t width;  // 1, 2 or 4
};

// A run of fields that is present or absent as a whole. Its index in kGroups is its bit in the
// flags byte, and its first field decides whether the encoder writes it, so reordering groups or
// fields changes the form.
struct Group {
  ExFormField fields[6];
  int count;
};

// Groups 0 to 6 without the talent bytes; group 7 is the luck person.
constexpr Group kGroups[] = {
    {{{"_nEnchantType", 1}, {"_nEnchantValue", 1}}, 2},
    {{{"_nFrontName", 4}}, 1},
    {{{"_nBehindName", 4}}, 1},
    {{{"_nQualityLimit", 1},
      {"_nQualityLevel", 1},
      {"_nQuality1", 2},
      {"_nQuality2", 2},
      {"_nQuality3", 2},
      {"_nQuality4", 2}},
     6},
    {{{"_nGearSkill", 2}}, 1},
    {{{"_nFmtExp", 4}}, 1},
    {{{"_nType", 4}, {"_nExp", 4}, {"_nLevel", 1}, {"_nAvailableTalent", 1}}, 4},
};
// Five talent bytes hold ten values of 4 bits. They are kept out of kGroups because they come from
// a nested table, not from a key of the extra data.
constexpr int kLevelGroup = 6, kLuckGroup = 7, kTalentBytes = 5;
// The encoder cuts a name to 30 bytes and the decoder refuses 31 or more, so a name the encoder
// wrote passes the decoder's check. Raise one limit without the other and that no longer holds.
constexpr size_t kLuckMax = 30, kRoleNameLimit = 31;

// Adds up the widths of the used fields, so group 3 gives 1 + 1 + 4 * 2 = 10 bytes. The level
// group also gives 10, to which encodeItemEx adds the talent bytes.
size_t groupSize(const Group& group) {
  size_t size = 0;
  for (int f = 0; f < group.count; ++f) size += group.fields[f].width;
  return size;
}

// The signed comparison makes 0 and everything from 0x80000000 up count as unset. That covers the
// 0xFFFFFFFF which getItemExValue returns for a value of the wrong type.
bool isSet(uint32_t value) { return static_cast<int32_t>(value) > 0; }

// A member of the object read through the script item manager's getter,
// as the script object it is (the talent table, the luck-person name).
luabind::object rawValue(const luabind::object& ex, const char* key) {
  // getItemExValue reduces its result to 32 bits, which would lose a table or a string, so the
  // getter is called directly here. If it can't be loaded, the caller gets an empty object.
  luabind::object getter;
  luabind::object value;
  if (!LuaManager::getInstance()->getLuaObj(getter, "ItemManager.ItemExtra.getValue",
                                            LUA_TFUNCTION))
    return value;
  orvix::script::ScriptCall("[getItemExValue]", [&](lua_State*) { value = getter(ex, key); });
  return value;
}

// Stores the low bytes first and drops the bits above the width: 0x1234 with width 2 becomes 0x34,
// 0x12.
void storeExField(uint8_t* at, uint32_t value, uint8_t width) {
  for (int i = 0; i < width; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Reverses storeExField. The cast before the shift matters for the fourth byte, since shifting a
// signed int by 24 could overflow for 0x80 and above.
uint32_t load(const uint8_t* at, uint8_t width) {
  uint32_t value = 0;
  for (int i = 0; i < width; ++i) value |= static_cast<uint32_t>(at[i]) << (8 * i);
  return value;
}

// The casts pick the overload of setItemExValue. Width 4 must take the uint32_t one, which passes
// a double and so keeps large values positive in the script.
void setByWidth(const luabind::object& ex, const char* key, uint32_t value, uint8_t width) {
  if (width == 1)
    setItemExValue(ex, key, static_cast<uint8_t>(value));
  else if (width == 2)
    setItemExValue(ex, key, static_cast<uint16_t>(value));
  else
    setItemExValue(ex, key, value);
}

bool isTable(const luabind::object& value, const char* name) {
  return LuaManager::getInstance()->checkObjType(value, LUA_TTABLE, true, name);
}

}  // namespace

// Writes a header of four bytes, then the groups that are present in index order, then the name
// with a length byte. The result is the number of bytes used, or 0 if the object is no table or
// the header doesn't fit.
int32_t encodeItemEx(const luabind::object& ex, std::span<uint8_t> out) {
  if (luabind::type(ex) != LUA_TTABLE) {
    LogError("[Item::encodeItemEx] tItemEx not a table!\r\n");
    return 0;
  }
  if (out.size() < 4) {
    LogError("[Item::encodeItemEx] Buff is too small! less than ItemExStruct Size.\r\n");
    return 0;
  }
  uint8_t flags = 0;
  out[1] = static_cast<uint8_t>(getItemExValue(ex, "_nRareLevel"));
  out[2] = static_cast<uint8_t>(getItemExValue(ex, "_nNameActived"));
  // Packs three values into one byte: bit 0, bits 1 to 3 and bits 4 to 5. With _bIdentify 1,
  // _nBind 2 and _nSex 1 it is 1 + 4 + 16 = 21.
  out[3] = static_cast<uint8_t>((getItemExValue(ex, "_bIdentify") & 1) |
                                ((getItemExValue(ex, "_nBind") & 7) << 1) |
                                ((getItemExValue(ex, "_nSex") & 3) << 4));
  size_t at = 4;
  for (int g = 0; g < kLevelGroup + 1; ++g) {
    const Group& group = kGroups[g];
    const uint32_t first = getItemExValue(ex, group.fields[0].key);
    // Group 0 is left out just for a negative first field, so an _nEnchantType of 0 is still
    // written with its value. The other groups need a first field above zero.
    if (g == 0 ? static_cast<int32_t>(first) < 0 : !isSet(first)) continue;
    luabind::object talents;
    size_t size = groupSize(group);
    if (g == kLevelGroup) {
      talents = rawValue(ex, "_nTalentValue");
      if (isTable(talents, "Item::encodeItemEx - _nTalentValue"))
        size += kTalentBytes;
      else
        talents = luabind::object();
    }
    // The whole group is measured before its first byte is written, so a group is never cut in
    // half. One that doesn't fit keeps its bit clear, and a smaller one after it may still go in.
    if (at + size > out.size()) {
      LogError("[Uint8 * writeItemExBuffer] size too small! sInfo is %s\r\n", group.fields[0].key);
      continue;
    }
    flags |= static_cast<uint8_t>(1u << g);
    for (int f = 0; f < group.count; ++f) {
      const ExFormField& field = group.fields[f];
      storeExField(&out[at], f == 0 ? first : getItemExValue(ex, field.key), field.width);
      at += field.width;
    }
    // The handle is valid here just when the level group found a real table, and then size already
    // included these bytes. Script indices start at 1: byte k takes value 2k - 1 in its low half
    // and 2k in its high half, so values 7 and 3 give 0x37.
    if (talents.is_valid())
      for (int k = 1; k <= kTalentBytes; ++k)
        out[at++] = static_cast<uint8_t>((getItemTalentValue(talents, 2 * k - 1) & 15) |
                                         ((getItemTalentValue(talents, 2 * k) & 15) << 4));
  }
  const luabind::object luck = rawValue(ex, "_sLuckPeople");
  if (luabind::type(luck) == LUA_TSTRING) {
    std::string name = luabind::object_cast<std::string>(luck);
    if (name.size() > kLuckMax) name.resize(kLuckMax);
    if (!name.empty()) {
      // The extra 1 is the length byte. An empty name gets neither that byte nor the flag.
      if (at + 1 + name.size() > out.size()) {
        LogError("[Item::encodeItemEx] nSize is too small! less than luack people length.\r\n");
      } else {
        flags |= static_cast<uint8_t>(1u << kLuckGroup);
        out[at++] = static_cast<uint8_t>(name.size());
        std::memcpy(&out[at], name.data(), name.size());
        at += name.size();
      }
    }
  }
  // Stored last because the size checks above decide which bits are set.
  out[0] = flags;
  return static_cast<int32_t>(at);
}

// Walks the groups in the same order as encodeItemEx. The form holds no group lengths, so
// positions follow from the flags and the field widths alone. The result is the number of bytes
// consumed, also when the name part stops early.
int32_t decodeItemEx(const luabind::object& ex, std::span<const uint8_t> bytes) {
  if (luabind::type(ex) != LUA_TTABLE) {
    LogError("[Item::decodeItemEx] tItemEx not a table!\r\n");
    return 0;
  }
  if (bytes.size() < 4) {
    LogError("[Item::decodeItemEx] Buff is too small! less than ItemExStruct Size.\r\n");
    return 0;
  }
  const uint8_t flags = bytes[0];
  setItemExValue(ex, "_nRareLevel", bytes[1]);
  setItemExValue(ex, "_nNameActived", bytes[2]);
  // The comparison yields a bool and so selects the overload that gives the script a boolean
  // instead of a number.
  setItemExValue(ex, "_bIdentify", (bytes[3] & 1) != 0);
  setItemExValue(ex, "_nBind", static_cast<uint8_t>((bytes[3] >> 1) & 7));
  setItemExValue(ex, "_nSex", static_cast<uint8_t>((bytes[3] >> 4) & 3));
  size_t at = 4;
  for (int g = 0; g < kLevelGroup + 1; ++g) {
    // An absent group leaves its keys in the table as they were; they are not reset to zero.
    if ((flags & (1u << g)) == 0) continue;
    const Group& group = kGroups[g];
    for (int f = 0; f < group.count; ++f) {
      const ExFormField& field = group.fields[f];
      uint32_t value = 0;
      // A field that doesn't fit is set to 0 and at stays put, so a narrower field after it can
      // still use the bytes that remain.
      if (at + field.width <= bytes.size()) {
        value = load(&bytes[at], field.width);
        at += field.width;
      } else {
        LogError("[Uint8 * readItemExBuffer] size too small! sInfo is %s\r\n", field.key);
      }
      setByWidth(ex, field.key, value, field.width);
    }
    if (g != kLevelGroup) continue;
    // No talent table is created here: the values go into the one the extra data already holds,
    // and without one the talent step is skipped.
    const luabind::object talents = rawValue(ex, "_nTalentValue");
    if (!isTable(talents, "Item::decodeItemEx - _nTalentValue")) continue;
    for (int k = 1; k <= kTalentBytes; ++k) {
      uint8_t both = 0;
      if (at < bytes.size())
        both = bytes[at++];
      else
        LogError("[Uint8 * readItemExBuffer] size too small! sInfo is %s\r\n", "_nTalentValue");
      setItemTalentValue(talents, 2 * k - 1, both & 15u);
      setItemTalentValue(talents, 2 * k, both >> 4);
    }
  }
  if ((flags & (1u << kLuckGroup)) != 0) {
    if (at >= bytes.size()) {
      LogError("[Uint8 * readItemExBuffer] size too small! sInfo is %s\r\n", "_sLuckPeople");
      return static_cast<int32_t>(at);
    }
    const size_t length = bytes[at++];
    // The check above and the single step past the length byte keep at within bytes.size(), so
    // this subtraction can't wrap around.
    if (bytes.size() - at < length) {
      LogError("[Item::decodeItemEx] size too small for read luck people.\r\n");
      return static_cast<int32_t>(at);
    }
    if (length >= kRoleNameLimit) {
      LogError(
          "[Item::decodeItemEx] some error happened! role name length<%d> more than "
          "MAX_ROLENAME_LEN<%d>\r\n",
          static_cast<int>(length), static_cast<int>(kRoleNameLimit));
      return static_cast<int32_t>(at);
    }
    const std::string name(reinterpret_cast<const char*>(&bytes[at]), length);
    at += length;
    // The setItemExValue overloads take numbers and booleans, so the string goes to the script's
    // setter directly.
    orvix::script::ScriptCall("[setItemExValue]", [&](lua_State*) {
      luabind::object setter;
      if (LuaManager::getInstance()->getLuaObj(setter, "ItemManager.ItemExtra.setValue",
                                               LUA_TFUNCTION))
        setter(ex, "_sLuckPeople", name);
    });
  }
  return static_cast<int32_t>(at);
}

}  // namespace zephrin
