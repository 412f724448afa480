// The stand-in's stall script: the other role keeps a stall and wears a
// hat. Its detail pack carries the stall state (10), the stall's name
// (section 4) and its equipment (section 6: the hat at the head
// position), with bit 17 of its switch word, which lets its normal head
// item show through an empty fashion one, and bit 11, which shows what it
// wears on its head rather than its hair; after the detail the role shows
// its fashion set (340 with set 1), whose head position (14) holds
// nothing. The stall's end (502) is a message a test posts.
#include <cstring>
#include <string>

#include "client/game/messages/craft_messages.h"
#include "client/game/messages/item_messages.h"
#include "encoded_message.h"
#include "inventory_items.h"
#include "login_road.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

constexpr msg::Mpid kOther{{kOtherRole, 1}};

// Offsets in the detail pack: the state, the switch word's first half and
// the section flags (sections 4, the stall's name, and 6, the equipment,
// are bits of the first flag byte). The rest that the stand-in fills
// starts after the message id and the database id.
constexpr size_t kRestAt = 6;
constexpr size_t kStateAt = 26, kSwitchAt = 35, kSectionFlagsAt = 78;
constexpr uint8_t kStallState = 10;
constexpr uint8_t kStallSection = 1u << 4, kEquipmentSection = 1u << 6;
// The switch bits that let the normal head item (position 0) show through
// and show the head's item rather than the hair.
constexpr uint32_t kHeadShowsThrough = 1u << 17;
constexpr uint32_t kHeadItemShown = 1u << 11;
// The fashion set: positions 14 to 27 shown over the normal ones.
constexpr uint8_t kFashionSet = 1;

void putU16(Bytes& bytes, size_t at, uint16_t value) { std::memcpy(&bytes[at], &value, 2); }
void putU32(Bytes& bytes, size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); }

// The equipment section: a byte, the entry count, and each entry's 16
// bytes (item id, position, durability, quality, flags, unique id).
Bytes equipmentSection() {
  Bytes section = {0, 1};
  Bytes hat(16, 0);
  putU32(hat, 0, kHatType.id);
  hat[4] = kHelmPosition;
  putU16(hat, 5, kHatType.maximum);
  section.insert(section.end(), hat.begin(), hat.end());
  return section;
}

}  // namespace

void LoginRoadPeer::addStallTitle(Bytes& rest, const std::string& title) const {
  rest[kStateAt - kRestAt] = kStallState;
  rest[kSectionFlagsAt - kRestAt] |= kStallSection;
  rest.push_back(static_cast<uint8_t>(title.size()));
  rest.insert(rest.end(), title.begin(), title.end());
}

void LoginRoadPeer::addStallDetail(Bytes& rest) const {
  putU32(rest, kSwitchAt - kRestAt, kHeadShowsThrough | kHeadItemShown);
  addStallTitle(rest, kStallName);
  rest[kSectionFlagsAt - kRestAt] |= kEquipmentSection;
  const Bytes equipment = equipmentSection();
  rest.insert(rest.end(), equipment.begin(), equipment.end());
}

std::vector<Bytes> LoginRoadPeer::stallScriptMessages() const {
  return {encoded(msg::EquipChange{.player = kOther, .set = kFashionSet})};
}

Bytes LoginRoadPeer::stallCancel() const { return encoded(msg::StallCancel{.player = kOther}); }

}  // namespace orvix::testpeer
