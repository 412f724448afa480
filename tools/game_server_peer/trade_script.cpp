// The stand-in's trade script, after the trade's start (174): the other
// role offers a sword (176) and 500 coins (180). The user's changes are
// echoed for the user as the game server echoes them: an item offered
// (175) as 176 with the user's record, taken back (177) as 178, the money
// (179) as 180 and the goods confirmation (187) as 188; the final
// confirmation (185) gets 186 for both sides and then the trade's end
// (191), and the user's close (190) gets 191. Each request is recorded by
// field; one that does not read whole is not answered.
#include <cstdio>
#include <string>

#include "client/game/messages/inventory_messages.h"
#include "client/game/messages/trade_messages.h"
#include "encoded_message.h"
#include "inventory_items.h"
#include "login_road.h"
#include "request_fields.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

// Builds the messages that carry a trade between the user and the other role, and turns the user's
// trade requests into text for the record. A trade opens with tradeStartMessages, which clears the
// table of offered slots; from then on tradeAnswers handles one request at a time. That table,
// tradeSlots_, is the only state kept between requests: adding an item writes it, and removing one
// reads and clears it. TradeRequestFields decodes the same requests on its own and touches no
// state.
constexpr msg::Mpid kUser{{42, 1}};
constexpr msg::Mpid kOther{{kOtherRole, 1}};

// The count lands in wCountOrEndure, so a stack passes its number of pieces and a sword passes its
// endurance. The swords here pass type.maximum, which makes the current and the greatest endurance
// equal.
zephrin::Item tradeRecord(const InventoryItemType& type, uint8_t slot, uint16_t count) {
  zephrin::Item item;
  item.nID = type.id;
  item.cSlot = slot;
  item.wCountOrEndure = count;
  item.wCurrEndureMax = type.maximum;
  return item;
}

// The user's inventory record of a slot, as SampleInventoryMessages gives
// it; an empty record for any other slot.
zephrin::Item userRecord(uint8_t slot) {
  switch (slot) {
    case kPotionSlot: return tradeRecord(kPotionType, slot, kPotionCount);
    case kSecondSwordSlot: return tradeRecord(kOldSwordType, slot, kOldSwordType.maximum);
    case kTimedSlot: return tradeRecord(kTimedType, slot, 1);
    case kBugleSlot: return tradeRecord(kBugleType, slot, 1);
    default: return zephrin::Item{};
  }
}

// encode fills the compact buffer and returns how many bytes it used; only those bytes go into the
// offer, so the unused tail of the buffer is not sent.
Bytes offeredItem(const msg::Mpid& owner, uint8_t slot, uint8_t place, const zephrin::Item& item) {
  msg::TradePlayerAddItem offer{
      .owner = owner, .inventorySlot = slot, .tradeSlot = place, .record = {}};
  zephrin::CompactItem compact{};
  const int32_t size = item.encode(compact, false);
  offer.record.assign(compact.begin(), compact.begin() + size);
  return encoded(offer);
}

}  // namespace

std::vector<Bytes> LoginRoadPeer::tradeStartMessages() const {
  // Must run before the first add of a trade, or a removal could answer with an inventory slot
  // left from an earlier trade. The other role's sword is not entered here, since the table holds
  // the user's offers only.
  tradeSlots_.fill(kNoTradeSlot);
  return {encoded(msg::TradeStart{.partner = kOther}),
          offeredItem(kOther, kPartnerItemSlot, kPartnerTradeSlot,
                      tradeRecord(kSwordType, kPartnerItemSlot, kSwordType.maximum)),
          encoded(msg::TradePlayerGold{.owner = kOther, .money = kPartnerTradeMoney})};
}

std::vector<Bytes> LoginRoadPeer::tradeAnswers(uint16_t id, const Bytes& message) const {
  if (id == msg::kTradePlayerAddItemRequest) {
    msg::TradePlayerAddItemRequest add;
    // The bound on tradeSlot protects the table access below. The inventory slot has no such
    // check: one that userRecord does not know is still answered, with an empty record.
    if (!decoded(message, add) || add.tradeSlot >= tradeSlots_.size()) return {};
    // The removal request names only the trade slot, so the inventory slot has to be remembered
    // here. With inventory slot 5 put in trade slot 0, entry 0 becomes 5, and a later removal of
    // trade slot 0 answers with inventory slot 5. A second add to the same trade slot replaces the
    // first.
    tradeSlots_[add.tradeSlot] = add.inventorySlot;
    return {offeredItem(kUser, add.inventorySlot, add.tradeSlot, userRecord(add.inventorySlot))};
  }
  if (id == msg::kTradePlayerRemoveItemRequest) {
    msg::TradePlayerRemoveItemRequest remove;
    if (!decoded(message, remove) || remove.tradeSlot >= tradeSlots_.size()) return {};
    // Read before the entry is reset, as the answer needs the old value. For a trade slot with
    // nothing in it the answer carries kNoTradeSlot.
    const uint8_t slot = tradeSlots_[remove.tradeSlot];
    tradeSlots_[remove.tradeSlot] = kNoTradeSlot;
    return {encoded(msg::TradePlayerRemoveItem{
        .owner = kUser, .tradeSlot = remove.tradeSlot, .inventorySlot = slot})};
  }
  if (id == msg::kTradePlayerGoldRequest) {
    msg::TradePlayerGoldRequest gold;
    if (decoded(message, gold))
      return {encoded(msg::TradePlayerGold{.owner = kUser, .money = gold.money})};
  }
  if (id == msg::kTradePlayerConfirmGoodsRequest) {
    msg::TradePlayerConfirmGoodsRequest goods;
    if (decoded(message, goods))
      return {encoded(msg::TradePlayerConfirmGoods{.owner = kUser, .confirmed = goods.confirmed})};
  }
  // One request from the user completes the trade: the other role's confirmation is made up here,
  // and both confirmations precede the end.
  if (id == msg::kTradePlayerConfirmRequest) {
    msg::TradePlayerConfirmRequest confirm;
    if (decoded(message, confirm))
      return {encoded(msg::TradePlayerConfirm{.owner = kUser, .confirmed = 1}),
              encoded(msg::TradePlayerConfirm{.owner = kOther, .confirmed = 1}),
              encoded(msg::TradePlayerEnd{})};
  }
  if (id == msg::kTradePlayerCloseRequest) {
    msg::TradePlayerCloseRequest close;
    if (decoded(message, close)) return {encoded(msg::TradePlayerEnd{})};
  }
  // Reached by ids that are not handled above and by a money or confirmation request that fails to
  // decode. scriptAnswers takes the empty list as no answer and goes on to the other scripts.
  return {};
}

// Returns a piece of JSON that starts with a comma, to be joined to an object already begun, or an
// empty string when the request does not decode or has another id. Values are written as received:
// a trade slot that tradeAnswers would refuse still shows up here.
std::string TradeRequestFields(uint16_t inner, const std::vector<uint8_t>& message) {
  char text[160];
  if (inner == msg::kTradePlayerAddItemRequest) {
    msg::TradePlayerAddItemRequest add;
    if (!decoded(message, add)) return {};
    std::snprintf(text, sizeof text, ",\"fields\":{\"slot\":%u,\"tradeSlot\":%u}",
                  add.inventorySlot, add.tradeSlot);
    return text;
  }
  if (inner == msg::kTradePlayerRemoveItemRequest) {
    msg::TradePlayerRemoveItemRequest remove;
    if (!decoded(message, remove)) return {};
    std::snprintf(text, sizeof text, ",\"fields\":{\"tradeSlot\":%u}", remove.tradeSlot);
    return text;
  }
  if (inner == msg::kTradePlayerGoldRequest) {
    msg::TradePlayerGoldRequest gold;
    if (!decoded(message, gold)) return {};
    std::snprintf(text, sizeof text, ",\"fields\":{\"money\":%u}", gold.money);
    return text;
  }
  // The two pet requests are only recorded; tradeAnswers has no branch for them.
  if (inner == msg::kTradePlayerAddPetRequest) {
    msg::TradePlayerAddPetRequest pet;
    if (!decoded(message, pet)) return {};
    std::snprintf(text, sizeof text, ",\"fields\":{\"pet\":%u}", pet.petIndex);
    return text;
  }
  if (inner == msg::kTradePlayerRemovePetRequest) {
    msg::TradePlayerRemovePetRequest pet;
    if (!decoded(message, pet)) return {};
    std::snprintf(text, sizeof text, ",\"fields\":{\"petSlot\":%u}", pet.petSlot);
    return text;
  }
  if (inner == msg::kTradePlayerConfirmGoodsRequest) {
    msg::TradePlayerConfirmGoodsRequest goods;
    if (!decoded(message, goods)) return {};
    // The lists are joined by hand, with a comma before every entry but the first: slots 3 and 7
    // give [3,7], and no slots give []. to_string makes digits of each uint8_t, where appending it
    // directly would add a raw character.
    std::string slots;
    for (const uint8_t slot : goods.itemSlots)
      slots += (slots.empty() ? "" : ",") + std::to_string(slot);
    std::string pets;
    for (const uint8_t pet : goods.petSlots)
      pets += (pets.empty() ? "" : ",") + std::to_string(pet);
    std::snprintf(text, sizeof text,
                  ",\"fields\":{\"confirmed\":%u,\"slots\":[%s],\"pets\":[%s],\"money\":%u}",
                  goods.confirmed, slots.c_str(), pets.c_str(), goods.money);
    return text;
  }
  if (inner == msg::kTradePlayerConfirmRequest || inner == msg::kTradePlayerCloseRequest) {
    // No fields are read from these two requests, so the length alone decides: a message of three
    // bytes is refused. The 1 in the text is fixed and does not come from the message.
    if (message.size() != 2) return {};
    return inner == msg::kTradePlayerConfirmRequest ? ",\"fields\":{\"confirm\":1}"
                                                    : ",\"fields\":{\"close\":1}";
  }
  return {};
}

}  // namespace orvix::testpeer
