// Received player-appearance detail packs: the input is the pack; the
// cursor is walked through its sections with places taken from the pack's
// own bytes, and every accessor reads every section. Texts never pass
// their maximum, equipment entries lie inside their section, and the
// cursor only ever stops at a present section or at the end. Then the
// section readers walk the pack in index order.
#include <cstddef>
#include <cstdint>

#include "quiet_log.h"
#include "zephrin/player_appear.h"

namespace {

void checkText(const std::string& text, size_t maximum) {
  if (text.size() > maximum) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  static PlayerAppearPackRead read;  // kept between inputs, as the cache keeps it
  if (!read.setBuffDetail(data, static_cast<uint32_t>(size))) {
    if (size >= 80 && size <= 763) __builtin_trap();
    return 0;
  }
  const PlayerAppearPackFlag flags = read.flags();
  uint32_t offset = PlayerAppearPackRead::kHeadSize;
  for (uint32_t guard = 0; read.nextSection() < PlayerAppearPackFlag::kSections; ++guard) {
    const uint32_t index = read.nextSection();
    if (!flags.isHaveFlag(index) || guard > PlayerAppearPackFlag::kSections) __builtin_trap();
    const uint32_t sectionSize = offset < size ? data[offset] : 0;
    read.section(index) = {offset, sectionSize};
    const std::span<const uint8_t> section = read.sectionBytes(index);
    const std::span<const uint8_t> detail = read.detail();
    if (!section.empty() && (section.data() < detail.data() ||
                             section.data() + section.size() > detail.data() + detail.size()))
      __builtin_trap();
    checkText(PlayerAppearPackRead::getNameText(section), 30);
    checkText(PlayerAppearPackRead::getStallNameText(section), 45);
    checkText(PlayerAppearPackRead::getTitleText(section), 34);
    checkText(PlayerAppearPackRead::getTeamText1(section), 39);
    checkText(PlayerAppearPackRead::getTeamText2(section), 12);
    const PlayerAppearPackRead::EquipEntries entries =
        PlayerAppearPackRead::getEquipEntries(section);
    if (entries.entries.size() != entries.count * PlayerAppearPackRead::kEquipEntrySize ||
        (entries.count > 0 &&
         entries.entries.data() + entries.entries.size() > section.data() + section.size()))
      __builtin_trap();
    offset += sectionSize;
    read.setNextNeedRead(static_cast<int32_t>(index) + 1);
  }
  // The section readers on the same pack, in index order: each present
  // section starts where the one before it ended and lies inside the pack;
  // once one is refused, every later one is too.
  read.setBuffDetail(data, static_cast<uint32_t>(size));
  const uint8_t* end = read.detail().data() + PlayerAppearPackRead::kHeadSize;
  bool refused = false;
  for (uint32_t index = 0; index < PlayerAppearPackFlag::kSections; ++index) {
    const std::span<const uint8_t> section = read.getData(index);
    if (section.data() == nullptr) {
      if (flags.isHaveFlag(index)) refused = true;
      continue;
    }
    if (refused || !flags.isHaveFlag(index) || section.data() != end || section.empty() ||
        section.size() !=
            read.sectionSizeAt(index, static_cast<uint32_t>(end - read.detail().data())) ||
        section.data() + section.size() > read.detail().data() + read.detail().size())
      __builtin_trap();
    end = section.data() + section.size();
  }
  return 0;
}
