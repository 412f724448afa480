// The stand-in's answers to the user's item use and equipping.
#include "inventory_answers.h"

#include "client/game/messages/craft_messages.h"
#include "client/game/messages/inventory_messages.h"
#include "client/game/messages/item_messages.h"
#include "encoded_message.h"
#include "inventory_items.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

// The user's MPID in the stand-in's world entry.
constexpr msg::Mpid kUserMpid{{42, 1}};
// The count message's reason of a use.
constexpr uint8_t kUsedReason = 1;
// Lies past the last of the 150 inventory slots, so it can mark a failed search without naming a
// real slot.
constexpr uint8_t kNoSlot = 255;

// encode() fills a buffer of the full compact size and returns the length it used. Only that many
// bytes go into the answer, so the unused tail is left out.
msg::Bytes compact(const zephrin::Item& item) {
  zephrin::CompactItem out{};
  const int32_t length = item.encode(out, false);
  return msg::Bytes(out.begin(), out.begin() + length);
}

}  // namespace

// Fills both arrays by decoding the messages the sample inventory is sent with, so the items kept
// here have one source with what the client is given. The money message matches neither id and is
// passed over. Each item is stored under its own cSlot, and one whose cSlot is out of range is
// dropped.
InventoryAnswers::InventoryAnswers() {
  for (const msg::Bytes& message : SampleInventoryMessages()) {
    uint16_t id = 0;
    msg::messageId(message.data(), static_cast<uint32_t>(message.size()), id);
    msg::ItemEquipList worn;
    msg::ItemInventory carried;
    if (id == msg::kItemEquipList && decoded(message, worn)) {
      for (const zephrin::Item& item : worn.items())
        if (item.cSlot < equipment_.size()) equipment_[item.cSlot] = item;
    } else if (id == msg::kItemInventory && decoded(message, carried)) {
      for (const zephrin::Item& item : carried.items())
        if (item.cSlot < inventory_.size()) inventory_[item.cSlot] = item;
    }
  }
}

// Any other id gives an empty list, so a caller can offer messages here without sorting them
// first.
std::vector<msg::Bytes> InventoryAnswers::answer(uint16_t id, const msg::Bytes& message) {
  switch (id) {
    case msg::kItemEquipRequest: return equip(message);
    case msg::kItemUnequipRequest: return unequip(message);
    case msg::kEquipChangeRequest: return switchSet(message);
    case msg::kItemUseRequest: return use(message);
    case msg::kEnchantStartRequest: return startEnchant(message);
    default: return {};
  }
}

// The item goes on at the position of the shown set; what was worn there
// comes into its slot.
std::vector<msg::Bytes> InventoryAnswers::equip(const msg::Bytes& message) {
  msg::ItemEquipRequest request;
  if (!decoded(message, request) || request.inventorySlot >= inventory_.size() ||
      request.position >= 14)
    return {};
  zephrin::Item& carried = inventory_[request.inventorySlot];
  if (carried.nID == 0) return {};
  // Equipment holds two sets of 14 positions one after the other: position 7 of set 1 is 1 * 14 +
  // 7 = 21. The position check above and the set check in switchSet() keep the index below 28.
  const uint8_t index = static_cast<uint8_t>(shownSet_ * 14 + request.position);
  zephrin::Item worn = carried;
  worn.cSlot = index;
  // Copied out before its place is overwritten below. Its cSlot becomes the slot the new item
  // leaves, as a record carries the index it is stored under.
  zephrin::Item back = equipment_[index];
  back.cSlot = request.inventorySlot;
  equipment_[index] = worn;
  if (back.nID != 0) {
    carried = back;
  } else {
    carried.clear();
    // An empty record keeps its slot number too, so it is set again after clear().
    carried.cSlot = request.inventorySlot;
  }
  msg::ItemEquip answer;
  answer.player = kUserMpid;
  answer.inventorySlot = request.inventorySlot;
  answer.record = compact(worn);
  return {encoded(answer)};
}

// The worn item goes into the slot asked for, or the first empty one.
std::vector<msg::Bytes> InventoryAnswers::unequip(const msg::Bytes& message) {
  msg::ItemUnequipRequest request;
  if (!decoded(message, request)) return {};
  // An absolute request counts over both sets, any other one within the shown set: from = 7 with
  // set 1 shown is index 21.
  const uint32_t index = request.absolute ? request.from : shownSet_ * 14u + request.from;
  if (index >= equipment_.size() || equipment_[index].nID == 0) return {};
  uint8_t slot = request.to;
  // A slot that is out of range or taken falls back to the first empty one among slots 0 to 29.
  // Slots from 30 on are used only when asked for by number. With the sample items, slot 3 is the
  // first one found.
  if (slot >= inventory_.size() || inventory_[slot].nID != 0) {
    slot = kNoSlot;
    for (uint8_t s = 0; s < 30; ++s)
      if (inventory_[s].nID == 0) {
        slot = s;
        break;
      }
  }
  // Nothing has moved yet, so a take-off that finds no room leaves both arrays as they were.
  if (slot == kNoSlot) return {};
  inventory_[slot] = equipment_[index];
  inventory_[slot].cSlot = slot;
  equipment_[index].clear();
  equipment_[index].cSlot = static_cast<uint8_t>(index);
  msg::ItemUnequip answer;
  answer.player = kUserMpid;
  // The answer gives the index over both sets, even when the request counted within the shown one.
  answer.position = static_cast<uint8_t>(index);
  answer.inventorySlot = slot;
  return {encoded(answer)};
}

// No item moves: the set only decides which half of the equipment later equips and relative
// take-offs work on.
std::vector<msg::Bytes> InventoryAnswers::switchSet(const msg::Bytes& message) {
  msg::EquipChangeRequest request;
  if (!decoded(message, request) || request.set > 1) return {};
  shownSet_ = request.set;
  return {encoded(msg::EquipChange{.player = kUserMpid, .set = request.set})};
}

// A use takes one of the stack; the last one empties the slot.
std::vector<msg::Bytes> InventoryAnswers::use(const msg::Bytes& message) {
  msg::ItemUseRequest request;
  if (!decoded(message, request) || request.slot >= inventory_.size()) return {};
  zephrin::Item& item = inventory_[request.slot];
  // The count is checked too, so the decrement below starts from at least 1.
  if (item.nID == 0 || item.wCountOrEndure == 0) return {};
  --item.wCountOrEndure;
  msg::ItemCount answer;
  answer.reason = kUsedReason;
  answer.slot = request.slot;
  // Read before clear() below. Five uses of the sample's potions answer 4, 3, 2, 1 and 0, and a
  // sixth finds the slot empty and gets no answer.
  answer.count = item.wCountOrEndure;
  if (item.wCountOrEndure == 0) {
    item.clear();
    item.cSlot = request.slot;
  }
  return {encoded(answer)};
}

// The request only has to decode: none of its fields are used and no item changes.
std::vector<msg::Bytes> InventoryAnswers::startEnchant(const msg::Bytes& message) {
  msg::EnchantStartRequest request;
  if (!decoded(message, request)) return {};
  return {encoded(msg::EnchantStart{.player = kUserMpid})};
}

}  // namespace orvix::testpeer
