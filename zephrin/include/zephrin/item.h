#pragma once
// One item instance as the client and the game server exchange it: the
// 73-byte record (held in memory and copied whole inside some messages) and
// its compact form (13 to 70 bytes, only the fields that are set).
//
// Compact form: record bytes 0-8, a u32 flags word, then the name (flags
// bits 0-4 give its length, 31 read as 30) and the optional fields in this
// order, each present when its bit is set: bit 5 the unique id (4 bytes),
// bit 6 the use block (record bytes 17-23), bits 7-10 the additional
// properties (1 byte each), bits 11-14 the holes (2 bytes each; written all
// four together), bit 15 the time (i32); bit 16 marks a frozen time.
//
// Item time, in seconds of the server clock: 0 is no limit; not frozen,
// |time| is the moment of expiry; frozen, |time| is what remains. Every
// conversion keeps the sign and wraps as 32-bit two's complement.
#include <array>
#include <cstddef>
#include <cstdint>

namespace zephrin {

// The room Item::encode needs: the longest compact form.
inline constexpr size_t kCompactItemMax = 70;
using CompactItem = std::array<uint8_t, kCompactItemMax>;

#pragma pack(push, 1)
struct Item {
  uint32_t nID = 0;             // item type id; 0 is an empty record
  uint8_t cSlot = 0;            // position in its container
  uint16_t wCountOrEndure = 0;  // stack count or endurance
  uint16_t wCurrEndureMax = 0;  // current maximum endurance
  uint32_t wFlag = 0;           // flags word of the compact form last decoded
  uint32_t nUID = 0;            // unique id of this instance
  uint8_t use[8] = {};          // skill, number of uses or position (see accessors)
  uint8_t addPro[4] = {};       // additional properties
  uint16_t holes[4] = {};       // holes; also the y and z of a position
  char name[31] = {};           // zero-terminated, at most 30 characters
  int32_t nTime = 0;            // time limit
  bool bFreeze = false;         // time is frozen

  // The views of the use block and the holes.
  uint16_t skillId() const;
  void setSkillId(uint16_t value);
  uint8_t skillLevel() const { return use[2]; }
  void setSkillLevel(uint8_t value) { use[2] = value; }
  uint32_t numberOfUses() const;
  void setNumberOfUses(uint32_t value);
  uint16_t mapId() const;
  void setMapId(uint16_t value);
  float x() const;
  void setX(float value);
  float y() const;
  void setY(float value);
  float z() const;
  void setZ(float value);
  // Index 0..3 (compared unsigned); 0 or nothing for any other index.
  uint16_t hole(uint32_t index) const { return index < 4 ? holes[index] : 0; }
  void setHole(uint32_t index, uint16_t value) {
    if (index < 4) holes[index] = value;
  }
  uint8_t additional(uint32_t index) const { return index < 4 ? addPro[index] : 0; }
  void setAdditional(uint32_t index, uint32_t value) {
    if (index < 4) addPro[index] = static_cast<uint8_t>(value);
  }

  void clear();
  // Reads a compact form of length bytes; the bytes read, 0 when a field
  // runs past length (the record is then partly filled). With relative a
  // negative unfrozen time travels as remaining time and becomes an expiry
  // against now (the server time unless given).
  int32_t decode(const uint8_t* bytes, int32_t length, bool relative);
  int32_t decode(const uint8_t* bytes, int32_t length, bool relative, uint32_t now);
  // Writes the compact form; its length.
  int32_t encode(CompactItem& out, bool relative) const;
  int32_t encode(CompactItem& out, bool relative, uint32_t now) const;
  // A compact form followed by a u32 (sale) or a u32 and a u8 (stall),
  // stored after the record; the bytes read or 0.
  int32_t decodeSaleEntry(const uint8_t* bytes, int32_t length, uint32_t& extra);
  int32_t decodeStallEntry(const uint8_t* bytes, int32_t length, uint32_t& extra,
                           uint8_t& position);

  // Item time against the server clock (or the given now).
  bool updateExpiry();
  bool updateExpiry(uint32_t now);
  void setFreeze(bool frozen);
  void setFreeze(bool frozen, uint32_t now);
  void unfreeze();
  void unfreeze(uint32_t now);
  uint32_t getTimeRemain() const;
  uint32_t getTimeRemain(uint32_t now) const;
};
#pragma pack(pop)

static_assert(sizeof(Item) == 73);
static_assert(offsetof(Item, nID) == 0);
static_assert(offsetof(Item, cSlot) == 4);
static_assert(offsetof(Item, wCountOrEndure) == 5);
static_assert(offsetof(Item, wCurrEndureMax) == 7);
static_assert(offsetof(Item, wFlag) == 9);
static_assert(offsetof(Item, nUID) == 13);
static_assert(offsetof(Item, use) == 17);
static_assert(offsetof(Item, addPro) == 25);
static_assert(offsetof(Item, holes) == 29);
static_assert(offsetof(Item, name) == 37);
static_assert(offsetof(Item, nTime) == 68);
static_assert(offsetof(Item, bFreeze) == 72);

// Offsets inside the record of the views the script class shows.
inline constexpr size_t kItemSkillIdAt = 17, kItemSkillLevelAt = 19, kItemUsesAt = 17,
                        kItemXAt = 17, kItemMapIdAt = 21, kItemYAt = 29, kItemZAt = 33;

// The equipment slot of an item's type bits, -1 for none.
int8_t getEquipSlot(uint32_t typeBits);
// The record index of a slot on an equipment page of 14 slots.
int32_t getEquipIndex(int32_t slot, int32_t page);

}  // namespace zephrin
