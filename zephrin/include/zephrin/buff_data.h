#pragma once
// Buffs for scripts: the binary buff data of the server's buff messages read
// into a script table field by field, the appear cache of up to 99 buff
// entries that scripts fill and read, and the text of a remaining time.
#include <cstdint>
#include <string>

#include <luabind/object.hpp>
#include <luabind/scope.hpp>

namespace zephrin {

// The bits of the mask byte, in the order of the fields in the data: six
// little-endian i32 fields, then two u8 fields.
enum LuaBuffDataMask : uint8_t {
  BUFFDATA_ID = 0x01,
  BUFFDATA_TIME = 0x02,
  BUFFDATA_VALUE1 = 0x04,
  BUFFDATA_VALUE2 = 0x08,
  BUFFDATA_VALUE3 = 0x10,
  BUFFDATA_VALUE4 = 0x20,
  BUFFDATA_INDEX = 0x40,
  BUFFDATA_STACK = 0x80,
};
inline constexpr int kFullBuffDataSize = 26;

// Sets table["_nID"], ["_nTime"], ["_nValue1"] .. ["_nValue4"], ["_nIndex"]
// and ["_nStack"] for each bit of the mask, reading at most length bytes.
// False with an Error line when the object is no table or the data ends
// before a field; the fields set before stay set.
bool decodeLuaBuffData(const luabind::object& table, const uint8_t* data, uint8_t mask,
                       int32_t length);
// The same with every field present (26 bytes).
bool decodeLuaBuffDataFull(const luabind::object& table, const uint8_t* data, int32_t length);

// One buff entry of the appear cache.
struct LuaBuffData {
  uint8_t _cIndex = 0;
  uint8_t _cStackNum = 0;
  uint16_t _nBuffID = 0;
  int32_t _nTime = 0;
  int32_t _nValue1 = 0;
  int32_t _nValue2 = 0;
};
static_assert(sizeof(LuaBuffData) == 16);

inline constexpr int kMaxLuaBuffSlots = 100;
inline constexpr uint8_t kMaxAppearCacheEntries = 99;

// The record the cache is made of: the message of a player's visible buffs.
struct GMA2C_LuaBuff_Appear {
  uint16_t wMsgType = 1262;
  uint8_t cCount = 0;
  uint32_t id[2] = {0, 0};
  LuaBuffData data[kMaxLuaBuffSlots] = {};
};

// cCount is trusted nowhere: a record copied from a message may carry any
// byte there. Every method that changes the cache first cuts a count above
// 99 to 99 with an Error line, and the readers never look past 99 entries.
class LuaBuff_Appear_Cache : public GMA2C_LuaBuff_Appear {
 public:
  // Takes a received record whole; a count above 99 is cut to 99 with an
  // Error line.
  void copyRecord(const GMA2C_LuaBuff_Appear& record);
  // The entries in use: cCount, never more than 99.
  int count() const;
  // Appends an entry; when 99 are held, logs "buff is full" and does nothing.
  void addData(uint8_t index, uint8_t stackNum, uint16_t buffId, int32_t time, int32_t value1,
               int32_t value2);
  // Removes the first entry with that index, keeping the order of the rest.
  void delData(uint8_t index);
  // Sets the stack count and time of every entry with that index.
  void setData(uint8_t index, uint8_t stackNum, int32_t time);
  // The entry at a position below count(), else null.
  const LuaBuffData* getData(int32_t position) const;

 private:
  // Cuts cCount to 99 with an Error line naming the caller.
  void clampCount(const char* caller);
};

// "1:01:01:01", "01:00:00", "00:59": days only when there are any, hours when
// there are hours or days, then minutes and seconds with two digits.
std::string formatTimeText(uint32_t seconds);

// The script classes "LuaBuffData" and "LuaBuff_Appear_Cache".
luabind::scope luaBuffDataScope();
luabind::scope buffAppearCacheScope();

}  // namespace zephrin
