#include <cstring>

#include "codec/byte_order.h"
#include "zephrin/item.h"
#include "zephrin/item_time.h"
#include "zephrin/server_clock.h"

namespace zephrin {
namespace {

constexpr uint32_t kNameBits = 31, kUidBit = 1u << 5, kBlockBit = 1u << 6, kAddProBit = 1u << 7,
                   kHoleBit = 1u << 11, kHoleBits = 0xFu << 11, kTimeBit = 1u << 15,
                   kFreezeBit = 1u << 16;
constexpr int32_t kHead = 13;

// A reader of the compact form that refuses any field past the length.
struct Reader {
  const uint8_t* bytes;
  int32_t length;
  int32_t position;
  const uint8_t* take(int32_t n) {
    if (static_cast<int64_t>(position) + n > length) return nullptr;
    const uint8_t* field = bytes + position;
    position += n;
    return field;
  }
};

bool anyNonZero(const uint8_t* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (bytes[i] != 0) return true;
  return false;
}

}  // namespace

int32_t Item::decode(const uint8_t* bytes, int32_t length, bool relative) {
  return decode(bytes, length, relative, getServerTime());
}

int32_t Item::decode(const uint8_t* bytes, int32_t length, bool relative, uint32_t now) {
  clear();
  if (bytes == nullptr || length < kHead) return 0;
  nID = codec::loadU32(bytes);
  cSlot = bytes[4];
  wCountOrEndure = codec::loadU16(bytes + 5);
  wCurrEndureMax = codec::loadU16(bytes + 7);
  wFlag = codec::loadU32(bytes + 9);
  const uint32_t flags = wFlag;
  Reader in{bytes, length, kHead};
  uint32_t nameLength = flags & kNameBits;
  if (nameLength == 31) nameLength = 30;
  const uint8_t* field = in.take(static_cast<int32_t>(nameLength));
  if (field == nullptr) return 0;
  std::memcpy(name, field, nameLength);
  if ((flags & kUidBit) != 0) {
    if ((field = in.take(4)) == nullptr) return 0;
    nUID = codec::loadU32(field);
  }
  if ((flags & kBlockBit) != 0) {
    if ((field = in.take(7)) == nullptr) return 0;
    std::memcpy(use, field, 7);
  }
  for (uint32_t i = 0; i < 4; ++i) {
    if ((flags & (kAddProBit << i)) == 0) continue;
    if ((field = in.take(1)) == nullptr) return 0;
    addPro[i] = field[0];
  }
  for (uint32_t i = 0; i < 4; ++i) {
    if ((flags & (kHoleBit << i)) == 0) continue;
    if ((field = in.take(2)) == nullptr) return 0;
    holes[i] = codec::loadU16(field);
  }
  bFreeze = (flags & kFreezeBit) != 0;
  if ((flags & kTimeBit) == 0) return in.position;
  if ((field = in.take(4)) == nullptr) return 0;
  nTime = static_cast<int32_t>(codec::loadU32(field));
  if (!bFreeze && relative && nTime < 0) nTime = timeMinus(nTime, now);
  return in.position;
}

int32_t Item::encode(CompactItem& out, bool relative) const {
  return encode(out, relative, getServerTime());
}

int32_t Item::encode(CompactItem& out, bool relative, uint32_t now) const {
  out.fill(0);
  codec::storeU32(out.data(), nID);
  out[4] = cSlot;
  codec::storeU16(out.data() + 5, wCountOrEndure);
  codec::storeU16(out.data() + 7, wCurrEndureMax);
  uint32_t nameLength = static_cast<uint32_t>(strnlen(name, sizeof name)) % 256;
  if (nameLength >= 31) nameLength = 30;
  uint32_t flags = nameLength;
  std::memcpy(out.data() + kHead, name, nameLength);
  size_t position = kHead + nameLength;
  if (nUID != 0) {
    flags |= kUidBit;
    codec::storeU32(out.data() + position, nUID);
    position += 4;
  }
  if (anyNonZero(use, sizeof use)) {
    flags |= kBlockBit;
    std::memcpy(out.data() + position, use, 7);
    position += 7;
  }
  for (uint32_t i = 0; i < 4; ++i) {
    if (addPro[i] == 0) continue;
    flags |= kAddProBit << i;
    out[position++] = addPro[i];
  }
  if (anyNonZero(reinterpret_cast<const uint8_t*>(holes), sizeof holes)) {
    flags |= kHoleBits;
    for (uint32_t i = 0; i < 4; ++i) {
      codec::storeU16(out.data() + position, holes[i]);
      position += 2;
    }
  }
  if (nTime != 0) {
    flags |= kTimeBit;
    int32_t time = nTime;
    if (bFreeze)
      flags |= kFreezeBit;
    else if (relative && time < 0)
      time = timePlus(time, now);
    codec::storeU32(out.data() + position, static_cast<uint32_t>(time));
    position += 4;
  }
  codec::storeU32(out.data() + 9, flags);
  return static_cast<int32_t>(position);
}

int32_t Item::decodeSaleEntry(const uint8_t* bytes, int32_t length, uint32_t& extra) {
  const int32_t read = decode(bytes, length, false);
  if (read == 0 || static_cast<int64_t>(read) + 4 > length) return 0;
  extra = codec::loadU32(bytes + read);
  return read + 4;
}

int32_t Item::decodeStallEntry(const uint8_t* bytes, int32_t length, uint32_t& extra,
                               uint8_t& position) {
  const int32_t read = decode(bytes, length, false);
  if (read == 0 || static_cast<int64_t>(read) + 5 > length) return 0;
  extra = codec::loadU32(bytes + read);
  position = bytes[read + 4];
  return read + 5;
}

}  // namespace zephrin
