#include <cstring>

#include "zephrin/vehicle_records.h"

namespace zephrin {

std::string vehicleName(const VehicleInfo& info) {
  return std::string(info._szName, strnlen(info._szName, sizeof info._szName));
}

std::string seatName(const SeatInfo& seat) {
  return std::string(seat._szName, strnlen(seat._szName, sizeof seat._szName));
}

uint32_t seatSkillId(const SeatInfo& seat, uint32_t index) {
  return index < kSeatSkillCount ? seat._nSkillID[index] : 0;
}

uint32_t seatSkillLevel(const SeatInfo& seat, uint32_t index) {
  return index < kSeatSkillCount ? seat._nSkillLv[index] : 0;
}

}  // namespace zephrin
