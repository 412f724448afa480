/*
 * Holds copies of a player's two binary appearance packs and reads the detail pack's optional
 * sections. setBuffDetail copies the pack, puts the section places back to their defaults and
 * points next_section_ at the first section whose flag is set; setNextNeedRead moves it on from
 * there. The static readers work on the bytes of one section and trust no length in them: each is
 * cut to what the section holds, and a section that is too short gives an empty result.
 */
#include "zephrin/player_appear.h"

#include <algorithm>
#include <cstring>

#include "orvix/kernel/logger.h"

using orvix::kernel::LogError;

bool PlayerAppearPackFlag::isHaveFlag(uint32_t index) const {
  if (index >= kSections) {
    LogError("[PlayerAppearPackFlag::isHaveFlag] <qorwen> flag<%d> is over range!\r\n",
             static_cast<int>(index));
    return false;
  }
  // Flags run from the low bit up: index 9 is bit 1 of bytes[1].
  return (bytes[index / 8] >> (index % 8)) & 1;
}

bool PlayerAppearPackRead::setBuffNormal(const uint8_t* bytes, uint32_t length) {
  if (bytes == nullptr) {
    LogError("[PlayerAppearPackRead::setBuffNormal] <qorwen> buff is NULL!\r\n");
    return false;
  }
  // This pack has one fixed size, so anything shorter or longer is refused and the previous copy
  // stays.
  if (length != kNormalSize) {
    LogError("[PlayerAppearPackRead::setBuffNormal] <qorwen> buff size error\r\n");
    return false;
  }
  std::memcpy(normal_, bytes, kNormalSize);
  return true;
}

bool PlayerAppearPackRead::setBuffDetail(const uint8_t* bytes, uint32_t length) {
  if (bytes == nullptr) {
    LogError("[PlayerAppearPackRead::setBuffDetail] <qorwen> buff is NULL!\r\n");
    return false;
  }
  // Checked before the copy: the upper limit keeps memcpy inside detail_, and a refused pack
  // leaves the old one and its reading state untouched.
  if (length < kHeadSize || length > kDetailMax) {
    LogError("[PlayerAppearPackRead::setBuffDetail] <qorwen> buff size is too short\r\n");
    return false;
  }
  std::memcpy(detail_, bytes, length);
  detail_length_ = length;
  // Reading a pack changes the sizes and offsets of its sections, so those of the last pack must
  // not carry over. setNextNeedRead comes last because it takes the flags from the newly copied
  // bytes.
  for (SectionPlace& place : sections_) place = SectionPlace();
  setNextNeedRead(0);
  return true;
}

PlayerAppearPackFlag PlayerAppearPackRead::flags() const {
  PlayerAppearPackFlag flag;
  flag.bytes[0] = detail_[78];
  flag.bytes[1] = detail_[79];
  return flag;
}

// Finds the first flagged section at or after index. A negative index is logged and then treated
// as 0.
void PlayerAppearPackRead::setNextNeedRead(int32_t index) {
  const PlayerAppearPackFlag flag = flags();
  if (index < 0) {
    flag.isHaveFlag(static_cast<uint32_t>(index));  // its over-range line, once
    index = 0;
  }
  // Stands for "nothing left to read", and remains when no further flag is set or index is already
  // past the end.
  next_section_ = PlayerAppearPackFlag::kSections;
  for (uint32_t i = static_cast<uint32_t>(index); i < PlayerAppearPackFlag::kSections; ++i) {
    if (flag.isHaveFlag(i)) {
      next_section_ = i;
      return;
    }
  }
}

std::span<const uint8_t> PlayerAppearPackRead::sectionBytes(uint32_t index) const {
  if (index >= PlayerAppearPackFlag::kSections) return {};
  const SectionPlace& place = sections_[index];
  // Has to precede the subtraction below, which is unsigned and would wrap. A section of 20 bytes
  // at offset 100 in a pack of 110 is cut to 10.
  if (place.offset >= detail_length_) return {};
  const uint32_t size = std::min(place.size, detail_length_ - place.offset);
  return {detail_ + place.offset, size};
}

namespace {

// At most maximum bytes of text at textAt, as many as the length byte at
// lengthAt says and the section holds.
std::string textAt(std::span<const uint8_t> section, size_t lengthAt, size_t textAt,
                   size_t maximum) {
  if (lengthAt >= section.size() || textAt >= section.size()) return std::string();
  // The smallest of three limits: a length byte of 40 with a maximum of 30 in a section of 21
  // bytes, text at 1, gives 20.
  const size_t length =
      std::min({static_cast<size_t>(section[lengthAt]), maximum, section.size() - textAt});
  const char* text = reinterpret_cast<const char*>(section.data() + textAt);
  // Text ends early at a zero byte, so padding within the stated length is left out.
  return std::string(text, strnlen(text, length));
}

}  // namespace

std::string PlayerAppearPackRead::getNameText(std::span<const uint8_t> section) {
  return textAt(section, 0, 1, 30);
}

std::string PlayerAppearPackRead::getStallNameText(std::span<const uint8_t> section) {
  return textAt(section, 0, 1, 45);
}

std::string PlayerAppearPackRead::getTitleText(std::span<const uint8_t> section) {
  return textAt(section, 1, 2, 34);
}

std::string PlayerAppearPackRead::getTeamText1(std::span<const uint8_t> section) {
  return textAt(section, 12, 14, 39);
}

// The second text starts where the first one's stated length ends: with 5 in byte 12 it begins at
// 14 + 5 = 19. Byte 12 is read here, ahead of the checks in textAt, and so needs its own size
// test.
std::string PlayerAppearPackRead::getTeamText2(std::span<const uint8_t> section) {
  if (section.size() <= 12) return std::string();
  return textAt(section, 13, 14 + static_cast<size_t>(section[12]), 12);
}

PlayerAppearPackRead::EquipEntries PlayerAppearPackRead::getEquipEntries(
    std::span<const uint8_t> section) {
  EquipEntries result;
  if (section.size() < 2) return result;
  // Byte 1 states the count, but only whole entries that fit after the two head bytes are counted.
  // The test above keeps size - 2 from wrapping.
  result.count =
      std::min<uint32_t>(section[1], static_cast<uint32_t>((section.size() - 2) / kEquipEntrySize));
  result.entries = section.subspan(2, result.count * kEquipEntrySize);
  return result;
}
