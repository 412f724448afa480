// The free functions of the game-logic registration.
#include <cmath>
#include <limits>

#include "zephrin/game_logic_functions.h"
#include "zephrin/game_logic_records.h"
#include "zephrin/wide_text.h"

namespace zephrin {
namespace {

// One value for the whole process. SetGCCollectTime stores what it is given, zero and negative
// numbers included, and scriptCollectInterval reads it back.
int32_t collectInterval = kDefaultCollectInterval;

// The bit number wraps to 0 to 31, because shifting a 32-bit value by 32 or more is undefined: 33
// means bit 1 and -1 means bit 31.
uint32_t bitOf(int32_t bit) { return 1u << (static_cast<uint32_t>(bit) & 31u); }

}  // namespace

void SetGCCollectTime(int32_t milliseconds) { collectInterval = milliseconds; }
int32_t scriptCollectInterval() { return collectInterval; }

// Indices 0 to 3 give 1, 2, 4 and 8; any other index gives 1, the same as index 0.
int32_t getJobIDByJobIndex(int32_t index) {
  if (index < 0 || index > 3) return 1;
  return 1 << index;
}

int32_t CalcFinalPrice(int32_t price, float rate) {
  // Adding 0.5 before truncating rounds a positive price to the nearest whole: price 5 at rate 0.5
  // is 2.5 + 0.5 = 3, and price 100 at rate 0.25 is 75.5, cut to 75.
  const double value = std::trunc((1.0 - static_cast<double>(rate)) * price + 0.5);
  // NaN fails both range comparisons below, so it has to be caught first; casting it or an
  // out-of-range double to int32_t is undefined.
  if (std::isnan(value)) return 0;
  if (value <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

int32_t luaBitAnd(int32_t a, int32_t b) { return a & b; }
int32_t luaBitOr(int32_t a, int32_t b) { return a | b; }

// Each half is masked first, so a negative low part cannot spill into the high one. Low 1 and high
// 2 give 0x20001.
uint32_t MakeUint32(int32_t low, int32_t high) {
  return (static_cast<uint32_t>(high) & 0xFFFFu) << 16 | (static_cast<uint32_t>(low) & 0xFFFFu);
}

// The shift is done unsigned to keep the sign bit out of trouble, and the count wraps, so shifting
// by 32 leaves the value as it is.
int32_t ShiftLeft(int32_t value, int32_t n) {
  return static_cast<int32_t>(static_cast<uint32_t>(value) << (static_cast<uint32_t>(n) & 31u));
}
int32_t ShiftRight(int32_t value, int32_t n) { return value >> (static_cast<uint32_t>(n) & 31u); }

uint16_t LowUint32(uint32_t value) { return static_cast<uint16_t>(value); }
uint16_t HighUint32(uint32_t value) { return static_cast<uint16_t>(value >> 16); }
bool OperateAnd(uint32_t a, uint32_t b) { return (a & b) != 0; }

bool isGatherSkill(uint16_t id) { return id >= 101 && id <= 107; }
bool isManufactureSkill(uint16_t id) { return id >= 201 && id <= 213; }

bool isItemCanStrengthen(int32_t kindMask) { return (kindMask & 0x7F) != 0; }
// True when a bit outside 13 to 15 is set: 0xE000 gives false, 0xE001 true and 0 false.
bool isWeaponCanSoul(int32_t kindMask) { return (static_cast<uint32_t>(kindMask) & ~0xE000u) != 0; }
bool isWeaponCanRefining(int32_t kindMask) { return isWeaponCanSoul(kindMask); }
// Compares the whole mask, so 2048 together with another bit gives false.
bool isItemCanIllusion(int32_t kindMask) { return kindMask == 2048; }

// Returns true on equality, the reverse of C's strcmp, where equal strings give 0. Null counts as
// an empty string.
bool luaStrcmp(const char* a, const char* b) {
  return lowerWideAtoZ(a ? a : "") == lowerWideAtoZ(b ? b : "");
}

bool AccountPoints::checkActivityFlag(int32_t bit) const {
  return (nActivityFlag & bitOf(bit)) != 0;
}

void AccountPoints::markActivityFlag(int32_t bit, bool on) {
  if (on)
    nActivityFlag |= bitOf(bit);
  else
    nActivityFlag &= ~bitOf(bit);
}

}  // namespace zephrin
