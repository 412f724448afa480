// The stand-in's list of the sample role's action-bar entries, and the
// fields of the client's requests for one position.
#include "action_bar_list.h"

#include <cstdio>

#include "client/game/messages/action_bar_messages.h"
#include "client/game/messages/skill_messages.h"
#include "inventory_items.h"

namespace orvix::testpeer {

namespace {

// Kind 1 marks a skill entry. The item fields keep whatever the record's constructor gives them.
zephrin::SpeedBarInfo skillEntry(uint8_t position, uint16_t skill, uint8_t level) {
  zephrin::SpeedBarInfo entry;
  entry._cPos = position;
  entry._cType = 1;
  entry._wSkillId = skill;
  entry._cSkillLvl = level;
  entry._cFrom = kBarSkillOrigin;
  return entry;
}

// Kind 3 marks an item entry. A uid of 0 is passed for entries that name an item by its id alone,
// while the potion entry passes the unique id of its stack.
zephrin::SpeedBarInfo itemEntry(uint8_t position, uint32_t item, uint32_t uid) {
  zephrin::SpeedBarInfo entry;
  entry._cPos = position;
  entry._cType = 3;
  entry.setItemId(item);
  entry._nItemUID = uid;
  return entry;
}

cvgame::msg::SpeedBarList sampleList() {
  cvgame::msg::SpeedBarList list;
  // One counter runs through both loops, so the skills take positions 0 to 3 and the items 4 to 6.
  // Position 7 stays empty because the book entries bring their own positions, 8 and 9. A fifth
  // skill would shift the items by one cell.
  uint8_t position = 0;
  for (const uint16_t skill : kBarSkills) list.entries.push_back(skillEntry(position++, skill, 1));
  for (const uint32_t item : kBarItems) list.entries.push_back(itemEntry(position++, item, 0));
  for (const BookBarEntry& book : kBarBookSkills)
    list.entries.push_back(skillEntry(book.position, book.skill, book.level));
  list.entries.push_back(itemEntry(kBarStackPosition, kPotionType.id, kPotionUid));
  // Reuses a skill that is already in the list, so that only the position, 45, sets this entry
  // apart.
  list.entries.push_back(skillEntry(kBarSkippedPosition, kBarBookSkills[0].skill, 1));
  return list;
}

}  // namespace

cvgame::msg::Bytes SampleActionBarList() {
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(sampleList(), bytes);
  return bytes;
}

cvgame::msg::Bytes EmoteActionBarList(bool withSampleEntries, uint8_t position, uint8_t emote) {
  cvgame::msg::SpeedBarList list = withSampleEntries ? sampleList() : cvgame::msg::SpeedBarList{};
  zephrin::SpeedBarInfo entry;
  entry._cPos = position;
  // The emote travels in the skill field, so the kind is what tells it from a skill with the same
  // number.
  entry._cType = kBarEmoteKind;
  entry._wSkillId = emote;
  list.entries.push_back(entry);
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(list, bytes);
  return bytes;
}

std::string ActionBarRequestFields(uint16_t inner, const std::vector<uint8_t>& message) {
  const auto length = static_cast<uint32_t>(message.size());
  // Large enough for the longer of the two texts: the set request's 72 fixed characters and seven
  // values of at most ten digits make 142, plus the terminating NUL.
  char text[160];
  if (inner == cvgame::msg::kSpeedBarSet) {
    cvgame::msg::SpeedBarSet request;
    // A negative result means the request did not decode, and the record line then gets no fields
    // at all rather than a null.
    if (cvgame::msg::decode(message.data(), length, request) < 0) return {};
    const zephrin::SpeedBarInfo& e = request.entry;
    std::snprintf(text, sizeof text,
                  ",\"fields\":{\"position\":%u,\"kind\":%u,\"skill\":%u,\"level\":%u,"
                  "\"from\":%u,\"item\":%u,\"uid\":%u}",
                  e._cPos, e._cType, e._wSkillId, e._cSkillLvl, e._cFrom, e.itemId(), e._nItemUID);
    return text;
  }
  if (inner == cvgame::msg::kSpeedBarClear) {
    cvgame::msg::SpeedBarClear request;
    if (cvgame::msg::decode(message.data(), length, request) < 0) return {};
    std::snprintf(text, sizeof text, ",\"fields\":{\"position\":%u}", request.position);
    return text;
  }
  return {};
}

}  // namespace orvix::testpeer
