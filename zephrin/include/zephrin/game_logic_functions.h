#pragma once
// The free functions of the game-logic registration, natively.
#include <cstdint>

namespace zephrin {

inline constexpr int32_t kDefaultCollectInterval = 600000;
// The interval in ms between the frame loop's garbage-collection steps;
// scripts set it with "SetGCCollectTime".
void SetGCCollectTime(int32_t milliseconds);
int32_t scriptCollectInterval();

// 1, 2, 4, 8 for the indices 0 to 3; 1 for every other index, negative ones
// included.
int32_t getJobIDByJobIndex(int32_t index);
// (1 - rate) * price + 0.5 in double precision, cut toward zero and clamped
// to the i32 range (NaN gives 0).
int32_t CalcFinalPrice(int32_t price, float rate);

int32_t luaBitAnd(int32_t a, int32_t b);
int32_t luaBitOr(int32_t a, int32_t b);
// The low 16 bits of high above the low 16 bits of low.
uint32_t MakeUint32(int32_t low, int32_t high);
// Shifts by n modulo 32, n taken as unsigned; ShiftRight copies the sign.
int32_t ShiftLeft(int32_t value, int32_t n);
int32_t ShiftRight(int32_t value, int32_t n);
uint16_t LowUint32(uint32_t value);
uint16_t HighUint32(uint32_t value);
bool OperateAnd(uint32_t a, uint32_t b);

bool isGatherSkill(uint16_t id);       // 101 to 107
bool isManufactureSkill(uint16_t id);  // 201 to 213

bool isItemCanStrengthen(int32_t kindMask);  // one of the seven armour bits
bool isWeaponCanSoul(int32_t kindMask);      // a bit outside 0xE000
bool isWeaponCanRefining(int32_t kindMask);  // the same as isWeaponCanSoul
bool isItemCanIllusion(int32_t kindMask);    // exactly the ride bit 2048

// True when the texts are equal with A to Z lowered (through UTF-16 in the
// internal code page); null counts as empty.
bool luaStrcmp(const char* a, const char* b);

}  // namespace zephrin
