// The values the pet dialog derives from a pet record: computed
// attributes and their colours, the total rate, the faith text and the
// portrait's faith style, and the time left of a time-limited pet.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "client/dialogs/character/pet_table.h"

namespace client::dialogs {
namespace {

constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;

// The lowest faith of each style 1..7; below the last one is style 8.
constexpr int32_t kStyleFloors[] = {950, 850, 750, 600, 500, 300, 100};

}  // namespace

double PetComputedAttribute(uint16_t base, uint16_t rate, uint8_t level) {
  return base + std::ceil(static_cast<double>(rate) * level / 100.0);
}

uint32_t PetAttributeColour(double computed, double shown) {
  if (computed < shown) return kGreen;
  return computed == shown ? kWhite : kRed;
}

int32_t PetTotalRate(const zephrin::PetData& record) {
  return record._wStrRate + record._wAgiRate + record._wIntRate + record._wStaRate;
}

std::string PetFaithText(uint16_t faith) {
  char text[16];
  std::snprintf(text, sizeof text, "%3.1f", faith / 10.0);
  return text;
}

int32_t PetFaithStyle(int32_t faith) {
  int32_t style = 1;
  for (const int32_t floor : kStyleFloors) {
    if (faith >= floor) return style;
    ++style;
  }
  return style;
}

std::string PetFaithStyleKey(int32_t style) {
  return "PET_FRIFIX" + std::to_string(style) + "_STYLE";
}

int64_t PetTimeLeft(int32_t time, int64_t serverTime) {
  if (time == 0) return 0;
  const int64_t left = std::llabs(int64_t{time}) - serverTime;
  return left == 0 ? -1 : left;
}

}  // namespace client::dialogs
