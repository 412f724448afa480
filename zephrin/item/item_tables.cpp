// The script-table forms of an item.
#include <luabind/luabind.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "codec/byte_order.h"
#include "orvix/kernel/logger.h"
#include "zephrin/item.h"
#include "zephrin/item_script.h"

namespace zephrin {
namespace {

// The largest accepted count, 19 words, takes 76 bytes and so fits this buffer. Raising kMaxWords
// means enlarging it as well.
constexpr size_t kWordBuffer = 78;
constexpr uint32_t kMaxWords = 19;

// A script number as the low 32 bits of its integer part; 0 for anything
// that is not a finite number in the 64-bit range.
uint32_t wordOf(const luabind::object& value) {
  if (luabind::type(value) != LUA_TNUMBER) return 0;
  const double number = luabind::object_cast<double>(value);
  if (!std::isfinite(number) || std::fabs(number) >= 9.2e18) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(number)));
}

uint32_t recordWord(const Item& item, size_t offset) {
  return codec::loadU32(reinterpret_cast<const uint8_t*>(&item) + offset);
}

void setRecordWord(Item& item, size_t offset, uint32_t value) {
  codec::storeU32(reinterpret_cast<uint8_t*>(&item) + offset, value);
}

// Which optional parts an item has is decided by its encoder, so the item is encoded first and the
// flag word is then taken from byte 9 of the result.
uint32_t flagsOf(const Item& item, CompactItem& compact, int32_t& length, bool relative) {
  length = item.encode(compact, relative);
  return codec::loadU32(compact.data() + 9);
}

}  // namespace

// Entries 1 to 5 are fixed; from 6 on, the optional parts follow without gaps, and index moves on
// just for parts whose flag is set. With bits 5 and 7 set, t[6] is nUID and t[7] is addPro[0].
void itemRead(Item& item, const luabind::object& t) {
  // Parts without a flag are not assigned below, so they must start out as zero.
  item.clear();
  item.nID = wordOf(t[1]);
  item.cSlot = static_cast<uint8_t>(wordOf(t[2]));
  item.wCountOrEndure = static_cast<uint16_t>(wordOf(t[3]));
  item.wCurrEndureMax = static_cast<uint16_t>(wordOf(t[4]));
  item.wFlag = wordOf(t[5]);
  const uint32_t flags = item.wFlag;
  int index = 6;
  // The low five bits hold the name length; 31 is cut to 30.
  uint32_t nameLength = std::min<uint32_t>(flags & 31, 30);
  if (nameLength > 0) {
    luabind::object name = t[index++];
    // The entry counts as used even if it is not a string, which keeps the later parts in place.
    if (luabind::type(name) == LUA_TSTRING) {
      const std::string text = luabind::object_cast<std::string>(name);
      std::memcpy(item.name, text.data(), std::min<size_t>(text.size(), nameLength));
    }
  }
  if ((flags & (1u << 5)) != 0) item.nUID = wordOf(t[index++]);
  // One flag covers two words, and the one at the higher offset comes first. itemWrite uses the
  // same order.
  if ((flags & (1u << 6)) != 0) {
    setRecordWord(item, 21, wordOf(t[index++]));
    setRecordWord(item, 17, wordOf(t[index++]));
  }
  for (uint32_t i = 0; i < 4; ++i)
    if ((flags & (1u << (7 + i))) != 0) item.addPro[i] = static_cast<uint8_t>(wordOf(t[index++]));
  // Any of the four bits brings both words.
  if ((flags & (0xFu << 11)) != 0) {
    setRecordWord(item, 33, wordOf(t[index++]));
    setRecordWord(item, 29, wordOf(t[index++]));
  }
  // Bit 16 is the value itself and takes no table entry.
  item.bFreeze = (flags & (1u << 16)) != 0;
  if ((flags & (1u << 15)) != 0) item.nTime = static_cast<int32_t>(wordOf(t[index++]));
}

// Values go to the table as copies (unary +): a reference to a field of the
// packed record would be misaligned.
void itemWrite(const Item& item, const luabind::object& t) {
  CompactItem compact;
  int32_t length = 0;
  const uint32_t flags = flagsOf(item, compact, length, false);
  t[1] = +item.nID;
  t[2] = +item.cSlot;
  t[3] = +item.wCountOrEndure;
  t[4] = +item.wCurrEndureMax;
  // Entry 5 is reserved for the flags, which are stored at the end.
  int index = 6;
  const uint32_t nameLength = flags & 31;
  if (nameLength > 0) t[index++] = std::string(item.name, nameLength);
  if ((flags & (1u << 5)) != 0) t[index++] = +item.nUID;
  if ((flags & (1u << 6)) != 0) {
    t[index++] = recordWord(item, 21);
    t[index++] = recordWord(item, 17);
  }
  for (uint32_t i = 0; i < 4; ++i)
    if ((flags & (1u << (7 + i))) != 0) t[index++] = +item.addPro[i];
  if ((flags & (0xFu << 11)) != 0) {
    t[index++] = recordWord(item, 33);
    t[index++] = recordWord(item, 29);
  }
  if ((flags & (1u << 15)) != 0) t[index++] = +item.nTime;
  t[5] = flags;
}

// t[1] is the index of the last entry, t[2] the length in bytes, and the words start at t[3]. A
// length of 45 gives 12 words, so t[1] is 14.
void itemWriteEx(const Item& item, const luabind::object& t, bool relative) {
  CompactItem compact;
  const int32_t length = item.encode(compact, relative);
  // The zero fill pads the last word when the length is no multiple of 4.
  uint8_t bytes[kWordBuffer] = {};
  std::memcpy(bytes, compact.data(), static_cast<size_t>(length));
  const int words = (length + 3) / 4;
  // Words from 0x80000000 up appear as negative numbers; wordOf restores the same bits on reading.
  for (int k = 0; k < words; ++k) t[3 + k] = static_cast<int32_t>(codec::loadU32(bytes + 4 * k));
  t[2] = length;
  t[1] = 2 + words;
}

bool itemDecodeWords(Item& item, const uint32_t* words, size_t count, int32_t length,
                     bool relative) {
  if (count > kMaxWords) {
    orvix::kernel::LogError("[Item::luaRead] item data error! size out of range. \r\n");
    return false;
  }
  uint8_t bytes[kWordBuffer] = {};
  for (size_t k = 0; k < count; ++k) codec::storeU32(bytes + 4 * k, words[k]);
  // The stated length is capped by the words really supplied: 5 words with a length of 45 are
  // decoded as 20 bytes.
  item.decode(bytes, std::min<int32_t>(length, static_cast<int32_t>(4 * count)), relative);
  return true;
}

bool itemReadEx(Item& item, const luabind::object& t, bool relative) {
  const int32_t last = static_cast<int32_t>(wordOf(t[1]));
  const int32_t length = static_cast<int32_t>(wordOf(t[2]));
  // Has room for one word more than allowed, so an overlong table arrives as 20 words and is
  // refused by itemDecodeWords rather than silently cut to 19.
  uint32_t words[kMaxWords + 1] = {};
  size_t count = 0;
  for (int32_t k = 3; k <= last && count <= kMaxWords; ++k) words[count++] = wordOf(t[k]);
  return itemDecodeWords(item, words, count, length, relative);
}

}  // namespace zephrin
