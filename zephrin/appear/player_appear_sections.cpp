#include <cstdint>
#include <span>

#include "orvix/kernel/logger.h"
#include "zephrin/player_appear.h"

using orvix::kernel::LogError;

namespace {

// The sizes of the sections that have no length byte; 0 for those whose
// size their own bytes give.
constexpr uint32_t kFixedSizes[PlayerAppearPackFlag::kSections] = {0, 4, 4, 1, 0,  0, 0,
                                                                   8, 9, 0, 3, 10, 13};

}  // namespace

uint32_t PlayerAppearPackRead::sectionSizeAt(uint32_t type, uint32_t offset) const {
  if (type >= PlayerAppearPackFlag::kSections) return 0;
  if (kFixedSizes[type] != 0) return kFixedSizes[type];
  // The byte at `at` of the section, when the pack holds it.
  auto byteAt = [&](uint32_t at, uint32_t& out) {
    if (offset + at >= detail_length_) return false;
    out = detail_[offset + at];
    return true;
  };
  uint32_t first = 0, second = 0;
  switch (type) {
    case 0:  // name
    case 4:  // stall name
      return byteAt(0, first) ? 1 + first : 0;
    case 5:  // title id, text length, text
      return byteAt(1, first) ? 2 + first : 0;
    case 6:  // a byte, the entry count, the entries
      return byteAt(1, first) ? 2 + kEquipEntrySize * first : 0;
    case 9:  // team: fixed head, then the two texts
      return byteAt(12, first) && byteAt(13, second) ? 14 + first + second : 0;
    default: return 0;
  }
}

std::span<const uint8_t> PlayerAppearPackRead::getData(uint32_t type) {
  if (type >= PlayerAppearPackFlag::kSections) {
    flags().isHaveFlag(type);  // its over-range line
    return {};
  }
  if (next_section_ < type) {
    LogError("[PlayerAppearPackRead::getData] <qorwen> you must read struct<type:%d> first!\r\n",
             static_cast<int>(next_section_));
    return {};
  }
  if (!flags().isHaveFlag(type)) return {};
  SectionPlace& place = sections_[type];
  const uint32_t size = sectionSizeAt(type, place.offset);
  // A length byte past the pack gives size 0, which no section has.
  if (size == 0 || place.offset + size > detail_length_) {
    LogError("[PlayerAppearPackRead::getData] <qorwen> buff size if too short!\r\n");
    return {};
  }
  if (size != place.size) {
    const uint32_t old = place.size;
    place.size = size;
    for (uint32_t later = type + 1; later < PlayerAppearPackFlag::kSections; ++later)
      sections_[later].offset = sections_[later].offset - old + size;
  }
  setNextNeedRead(static_cast<int32_t>(type) + 1);
  return {detail_ + place.offset, place.size};
}
