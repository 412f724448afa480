// The stand-in's Home script: after the first map-loaded request the
// user's home record (1350: zone, address, name and map instance), its
// zone (845), the home item slot that holds a second sword (933) and the
// rent's notice (837), then the inventory (305) with the home's chief key
// and the rent's pay items, and last another player's purchase of a home
// (1330), whose broadcast the client shows as a GM hint once it has read
// all the rest. The client's rent payment (894) gets the
// paid notice (893); the enter requests (922, each form), the payments
// and the lock changes (899) are recorded by field.
#include <cstdio>
#include <string>
#include <vector>

#include "client/game/messages/home_messages.h"
#include "client/game/messages/inventory_messages.h"
#include "encoded_message.h"
#include "home_items.h"
#include "login_road.h"
#include "request_fields.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

// A request that decodes and uses every byte it has.
template <typename Record>
bool whole(const Bytes& message, Record& record) {
  return decode(message.data(), static_cast<uint32_t>(message.size()), record) ==
         static_cast<int>(message.size());
}

// The key's use block: the address (two bytes), the zone and the lock
// (four bytes), as the client reads a key.
zephrin::Item chiefKey() {
  zephrin::Item key;
  key.nID = kChiefKeyType.type.id;
  key.cSlot = kHomeKeySlot;
  key.wCountOrEndure = 1;
  key.wCurrEndureMax = kChiefKeyType.type.maximum;
  key.use[0] = static_cast<uint8_t>(kHomeAddress);
  key.use[1] = static_cast<uint8_t>(kHomeAddress >> 8);
  key.use[2] = kHomeZone;
  for (int i = 0; i < 4; ++i) key.use[3 + i] = static_cast<uint8_t>(kHomeKeyLock >> (8 * i));
  return key;
}

Bytes keysAndPay() {
  zephrin::Item pay;
  pay.nID = kDormPayType.id;
  pay.cSlot = kHomePaySlot;
  pay.wCountOrEndure = kHomePayCount;
  pay.wCurrEndureMax = kDormPayType.maximum;
  msg::ItemInventory inventory;
  static_cast<msg::InventoryList&>(inventory) = msg::InventoryList::of({chiefKey(), pay});
  return encoded(inventory);
}

msg::HomePlace home() { return {kHomeZone, kHomeAddress}; }

}  // namespace

std::vector<Bytes> LoginRoadPeer::homeScriptMessages() const {
  msg::HomeDataMessage data;
  data.record._nZone = kHomeZone;
  data.record._nAddress = kHomeAddress;
  msg::setFieldText(data.record.name, sizeof data.record.name, kHomeName);
  data.record._nMapImplID = kHomeMapInstance;
  msg::HomeQueryZone zone;
  zone.zone = kHomeZone;
  msg::HomeFreshItemBox box;
  box.zone = kHomeZone;
  box.address = kHomeAddress;
  box.item.nID = kSwordType.id;
  box.item.cSlot = kHomeSwordSlot;
  box.item.wCountOrEndure = kSwordType.maximum;
  box.item.wCurrEndureMax = kSwordType.maximum;
  box.homeSlot = kHomeSwordSlot;
  msg::HomeBuySucceed bought;
  bought.zone = kBoughtHomeZone;
  bought.style = kBoughtHomeStyle;
  bought.name = kHomeBuyerName;
  return {encoded(data), encoded(zone),  encoded(box), encoded(msg::HomeRentDone{.home = home()}),
          keysAndPay(),  encoded(bought)};
}

std::vector<Bytes> LoginRoadPeer::homeAnswers(uint16_t id, const Bytes& message) const {
  msg::HomePayRental r;
  if (id != msg::kHomePayRental || !whole(message, r)) return {};
  return {encoded(msg::HomePayRentalDone{.weeks = kHomePaidWeeks})};
}

std::string HomeRequestFields(uint16_t inner, const std::vector<uint8_t>& message) {
  char text[128];
  switch (inner) {
    case msg::kHomeEnter: {
      msg::HomeEnter r;
      if (!whole(message, r)) return {};
      switch (r.kind) {
        case msg::HomeEnter::kByAddress:
          std::snprintf(text, sizeof text, ",\"fields\":{\"kind\":%u,\"zone\":%u,\"address\":%u}",
                        r.kind, r.home.zone, r.home.address);
          return text;
        case msg::HomeEnter::kByRoom:
          std::snprintf(text, sizeof text, ",\"fields\":{\"kind\":%u,\"room\":%u}", r.kind, r.room);
          return text;
        default:
          std::snprintf(text, sizeof text, ",\"fields\":{\"kind\":%u,\"name\":\"", r.kind);
          return text + hexText(Bytes(r.name.begin(), r.name.end())) + "\"}";
      }
    }
    case msg::kHomePayRental: {
      msg::HomePayRental r;
      if (!whole(message, r)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"slot\":%u,\"weeks\":%u}", r.keySlot,
                    r.weeks);
      return text;
    }
    case msg::kHomeChangeLock: {
      msg::HomeChangeLock r;
      if (!whole(message, r)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"slot\":%u}", r.keySlot);
      return text;
    }
    default: return {};
  }
}

}  // namespace orvix::testpeer
