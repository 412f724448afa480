// The stand-in's equipment list, inventory and money for the user.
#include "inventory_items.h"

#include "client/game/messages/inventory_messages.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

// The count means pieces for a stack and endurance for a weapon or helm, while the type's maximum
// is the upper end of either: the potions are 5 of 20, a whole sword 100 of 100.
zephrin::Item item(const InventoryItemType& type, uint8_t slot, uint16_t count) {
  zephrin::Item record;
  record.nID = type.id;
  record.cSlot = slot;
  record.wCountOrEndure = count;
  record.wCurrEndureMax = type.maximum;
  return record;
}

// The equipment list and the inventory both build on InventoryList, so the shared part is filled
// through that base and List decides which message is encoded.
template <typename List>
msg::Bytes list(const std::vector<zephrin::Item>& items) {
  List message;
  static_cast<msg::InventoryList&>(message) = msg::InventoryList::of(items);
  msg::Bytes bytes;
  msg::encode(message, bytes);
  return bytes;
}

}  // namespace

// SampleInventoryMessages() builds the inventory from these same records, so a caller that asks
// for a slot gets what the client was sent.
zephrin::Item SampleInventoryRecord(uint8_t slot) {
  switch (slot) {
    case kPotionSlot: {
      zephrin::Item potions = item(kPotionType, kPotionSlot, kPotionCount);
      potions.nUID = kPotionUid;
      return potions;
    }
    case kSecondSwordSlot: return item(kOldSwordType, kSecondSwordSlot, kOldSwordType.maximum);
    case kTimedSlot: {
      zephrin::Item timed = item(kTimedType, kTimedSlot, 1);
      // The server time of the role list plus a day: 1000000 + 86400 = 1086400.
      timed.nTime = kTimedItemExpiry;
      return timed;
    }
    case kBugleSlot: return item(kBugleType, kBugleSlot, 1);
    default: return zephrin::Item{};
  }
}

std::vector<msg::Bytes> SampleInventoryMessages(bool brokenSword) {
  msg::Bytes money;
  msg::encode(msg::ItemGold{.money = kSampleMoney}, money);
  // Only the worn sword breaks. The second sword in the inventory keeps its full 100.
  const uint16_t swordEndurance = brokenSword ? uint16_t{0} : kSwordType.maximum;
  return {list<msg::ItemEquipList>({item(kSwordType, kSwordPosition, swordEndurance),
                                    item(kHelmType, kHelmPosition, kHelmType.maximum)}),
          list<msg::ItemInventory>(
              {SampleInventoryRecord(kPotionSlot), SampleInventoryRecord(kSecondSwordSlot),
               SampleInventoryRecord(kTimedSlot), SampleInventoryRecord(kBugleSlot)}),
          money};
}

}  // namespace orvix::testpeer
