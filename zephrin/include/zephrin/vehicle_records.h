#pragma once
// The vehicle records that the client's vehicle code owns and the scripts
// read: a vehicle's live attributes, a vehicle type and one of its seats.
// The type and seat records are byte-packed as they travel; their name
// fields need not hold a zero byte, so names are read within the field.
#include <cstddef>
#include <cstdint>
#include <string>

namespace zephrin {

struct VehicleAttribute {
  int32_t _nCurHP = 0;
  int32_t _nCurMP = 0;
  int32_t _nCurEP = 0;
  int32_t _nMaxHP = 0;
  int32_t _nMaxMP = 0;
  int32_t _nMaxEP = 0;
  float _fBaseAttack = 0;
  float _fExtAttack = 0;
  float _fAttackRange = 0;
  float _fBaseCritLv = 0;
  float _fExtCritLv = 0;
  float _fExtCritChance = 0;
  float _fBaseCritDmgRatio = 0;
  float _fExtCritDmgRatio = 0;
};

inline constexpr size_t kVehicleNameSize = 32;
inline constexpr size_t kSeatSkillCount = 8;

#pragma pack(push, 1)
struct VehicleInfo {
  int32_t _nDBID = 0;
  char _szName[kVehicleNameSize] = {};
  uint8_t _cType = 0;
  int32_t _nRaceID = 0;
  int32_t _nJobID = 0;
  uint16_t _wStrBase = 0;
  uint16_t _wVitBase = 0;
  uint16_t _wAgiBase = 0;
  uint16_t _wStaBase = 0;
  uint16_t _wIntBase = 0;
  int32_t _nMoveSpeed = 0;
};

struct SeatInfo {
  char _szName[kVehicleNameSize] = {};
  bool _bDriveMove = false;
  bool _bDriveTurn = false;
  bool _bAllowUserSkill = false;
  uint32_t _nSkillID[kSeatSkillCount] = {};
  uint32_t _nSkillLv[kSeatSkillCount] = {};
};
#pragma pack(pop)

static_assert(offsetof(VehicleInfo, _cType) == 36 && offsetof(VehicleInfo, _nMoveSpeed) == 55);
static_assert(offsetof(SeatInfo, _nSkillID) == 35 && sizeof(SeatInfo) == 99);

// The name up to its first zero byte, never past the field.
std::string vehicleName(const VehicleInfo& info);
std::string seatName(const SeatInfo& seat);
// Seat skill i (0 to 7); 0 for any other index.
uint32_t seatSkillId(const SeatInfo& seat, uint32_t index);
uint32_t seatSkillLevel(const SeatInfo& seat, uint32_t index);

// Registers "VehicleAttribute", "VehicleInfo" and "SeatInfo" on the
// manager's main state.
void regVehicleLua();

}  // namespace zephrin
