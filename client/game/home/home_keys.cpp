// The home keys' lists, zones and requests.
#include "client/game/home/home_keys.h"

#include <utility>

#include "client/bindings/item_functions.h"
#include "home_key_requests.h"

namespace cvgame::home {
namespace {

// The address takes bytes 0 and 1, the zone byte 2 and the lock bytes 3 to 6.
constexpr size_t kAddressAt = 0, kZoneAt = 2, kLockAt = 3;  // within the use block

// keyList returns a reference, so its answer for an unknown flag must be an object that outlives
// the call.
const std::vector<HomeKeyInfo> kNoKeys;

}  // namespace

// Low byte first: the bytes 0x34, 0x12 give 0x1234.
uint16_t KeyAddress(const zephrin::Item& item) {
  return static_cast<uint16_t>(item.use[kAddressAt] | item.use[kAddressAt + 1] << 8);
}
uint8_t KeyZone(const zephrin::Item& item) { return item.use[kZoneAt]; }
uint32_t KeyLock(const zephrin::Item& item) {
  uint32_t lock = 0;
  // Runs from the highest byte down, each step pushing the earlier ones up by eight bits, so bytes
  // 1, 0, 0, 0 give 1. SetKeyLock writes the same order and must change with it.
  for (int i = 3; i >= 0; --i) lock = lock << 8 | item.use[kLockAt + i];
  return lock;
}
void SetKeyLock(zephrin::Item& item, uint32_t lock) {
  for (int i = 0; i < 4; ++i) item.use[kLockAt + i] = static_cast<uint8_t>(lock >> (8 * i));
}
// Packs the zone above the 16-bit address, so two keys compare equal when they name the same home,
// whatever their locks. Zone 2 with address 5 gives 131077.
uint32_t KeyHome(const zephrin::Item& item) {
  return static_cast<uint32_t>(KeyZone(item)) << 16 | KeyAddress(item);
}

HomeKeys::HomeKeys(const HomeConfig& config, HomeKeyServices services)
    : config_(config), services_(std::move(services)) {}

// Takes the full 32-bit number so that it can be tested before callers cut it to a byte; cut
// first, 256 would pass as slot 0.
bool HomeKeys::insideInventory(int32_t slot) const {
  if (!services_.inventoryRoom) {
    absent("inventoryRoom");
    return false;
  }
  return slot >= 0 && slot < kInventorySlotLimit && slot < services_.inventoryRoom();
}

// Cuts the slot to a byte, so the range must be checked beforehand. A record with id 0 counts as
// no item.
const zephrin::Item* HomeKeys::item(int32_t slot) const {
  if (!services_.slotItem) {
    absent("slotItem");
    return nullptr;
  }
  const zephrin::Item* found = services_.slotItem(static_cast<uint8_t>(slot));
  return found != nullptr && found->nID != 0 ? found : nullptr;
}

// Without the service no function bit is set, so the key tests in changeLock and payRental fail
// and nothing is sent.
uint32_t HomeKeys::functions(uint32_t itemId) const {
  if (!services_.itemFunctions) {
    absent("itemFunctions");
    return 0;
  }
  return services_.itemFunctions(itemId);
}

void HomeKeys::send(const std::vector<uint8_t>& bytes) {
  if (!services_.send) {
    absent("send");
    return;
  }
  services_.send(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

const std::vector<HomeKeyInfo>& HomeKeys::keyList(uint32_t flag) const {
  switch (flag) {
    case kChiefKeyFunction: return chiefKeys_;
    case kSubKeyFunction: return subKeys_;
    case kTitleDeedFunction: return titleKeys_;
    default: return kNoKeys;
  }
}

void HomeKeys::freshKeyList(uint32_t flag, int32_t zone) {
  std::vector<HomeKeyInfo>* list = flag == kChiefKeyFunction    ? &chiefKeys_
                                   : flag == kSubKeyFunction    ? &subKeys_
                                   : flag == kTitleDeedFunction ? &titleKeys_
                                                                : nullptr;
  if (list == nullptr) return;
  // Cleared before the service is tested, so a missing service leaves an empty list and not an old
  // one.
  list->clear();
  if (!services_.nextKeySlot) {
    absent("nextKeySlot");
    return;
  }
  // Each answer must lie past the one before and within the slot limit, so
  // that a wrong answer cannot hold the walk.
  for (int32_t slot = services_.nextKeySlot(flag, 0); slot >= 0 && slot < kInventorySlotLimit;) {
    if (const zephrin::Item* key = item(slot)) {
      // A zone of -1 takes each key found; another value keeps only the keys of that zone.
      if (zone == -1 || KeyZone(*key) == zone)
        list->push_back({key->cSlot, getKeyName(KeyZone(*key), KeyAddress(*key))});
    }
    // The search resumes one slot further on. With answers 4, 9 and -1 the walk visits slots 4 and
    // 9, then stops because -1 is not past 9.
    const int32_t next = services_.nextKeySlot(flag, slot + 1);
    if (next <= slot) break;
    slot = next;
  }
}

// Recognises a key by the four configured item ids, not by the function bits that changeLock and
// payRental test.
int32_t HomeKeys::getKeyZone(int32_t slot) const {
  if (!insideInventory(slot)) return kNoZone;
  const zephrin::Item* key = item(slot);
  if (key == nullptr) return kNoZone;
  const auto id = static_cast<int32_t>(key->nID);
  if (id != config_.chiefKeyId && id != config_.subKeyId && id != config_.vipChiefKeyId &&
      id != config_.vipSubKeyId)
    return kNoZone;
  return KeyZone(*key);
}

std::string HomeKeys::getKeyName(int32_t zone, int32_t address) {
  (void)zone, (void)address;
  return {};
}

void HomeKeys::copyKey(uint8_t slot) {
  // Starts as kNoSlot, so a missing service is treated like a full inventory: the hint is shown
  // and nothing is sent.
  uint8_t free = kNoSlot;
  if (services_.firstFreeSlot)
    free = services_.firstFreeSlot();
  else
    absent("firstFreeSlot");
  if (free == kNoSlot) {
    if (services_.showHint)
      services_.showHint("STRING_ITEM_FULL");
    else
      absent("showHint");
    return;
  }
  // The free slot only decides whether to ask; the request carries just the key's slot.
  send(CopyKeyRequest(slot));
}

void HomeKeys::changeLock(int32_t slot) {
  if (!insideInventory(slot)) return;
  const zephrin::Item* key = item(slot);
  // Only an item with the chief key bit may ask for a new lock; a sub key alone is refused.
  if (key == nullptr || (functions(key->nID) & kChiefKeyFunction) == 0) return;
  send(ChangeLockRequest(static_cast<uint8_t>(slot)));
}

int32_t HomeKeys::payRental(int32_t slot, int32_t weeks) {
  if (!insideInventory(slot) || weeks < 1 || weeks > kMostRentalWeeks) return 0;
  const zephrin::Item* key = item(slot);
  if (key == nullptr || (functions(key->nID) & (kChiefKeyFunction | kSubKeyFunction)) == 0)
    return 0;
  const cvbind::HomeItemIds& pay = cvbind::homeItemIds();
  // The key's zone decides which item pays: zones below kFirstApartmentZone use the dorm's, the
  // rest the apartment's.
  const int32_t payItem = KeyZone(*key) < kFirstApartmentZone ? pay.dormPay : pay.apartment;
  uint32_t held = 0;
  if (services_.itemCount)
    held = services_.itemCount(static_cast<uint32_t>(payItem));
  else
    absent("itemCount");
  // One pay item is needed for each week, so 3 weeks require 3 held. weeks is at least 1 here,
  // which makes the cast to unsigned harmless and refuses a count of 0.
  if (held < static_cast<uint32_t>(weeks)) return 0;
  send(PayRentalRequest(static_cast<uint8_t>(slot), static_cast<uint8_t>(weeks)));
  return 1;
}

void HomeKeys::useVipOnKey(int32_t vipSlot, int32_t keySlot) {
  // Both numbers are checked at full width before they are cut to bytes for the request.
  if (!insideInventory(vipSlot) || !insideInventory(keySlot)) return;
  send(UseVipRequest(static_cast<uint8_t>(vipSlot), static_cast<uint8_t>(keySlot)));
}

void HomeKeys::onKeyFunction(uint8_t flag, uint8_t slot) {
  // Only flag 0 with an existing item resets that key's lock to 0; the tooltip is rebuilt below in
  // each case.
  if (flag == 0 && slot != kNoSlot && insideInventory(slot) && item(slot) != nullptr) {
    if (services_.setKeyLock)
      services_.setKeyLock(slot, 0);
    else
      absent("setKeyLock");
  }
  if (services_.rebuildTooltip)
    services_.rebuildTooltip();
  else
    absent("rebuildTooltip");
}

}  // namespace cvgame::home
