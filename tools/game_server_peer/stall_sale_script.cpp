// The stand-in's Stall goods and Sale world scripts. Both bring the other
// role into view (unless it is there already) with its named detail
// first, so that the stall's title and the sale offers name it. The stall:
// the role opens its stall (500 with kStallScriptTitle) and sends its
// contents (504: kStallScriptGoods, no pets); a purchase (506) of goods
// still on it gets the sale report to the buyer (507) and the item in the
// next of kStallBoughtSlots (310); leaving the stall (505) gets nothing.
// The sale: the role puts kSaleScriptOffers into its sale packet (331
// each); a purchase of one of them (325) gets the answer (330), the user's
// own packet follows its requests (332 and 333 get the user's 331), and
// the user's stall opens (498 gets 500) and closes (501 gets 502). Every
// request is recorded by field.
#include <cstdio>
#include <cstring>
#include <string>

#include "client/game/messages/craft_messages.h"
#include "client/game/messages/inventory_messages.h"
#include "encoded_message.h"
#include "inventory_items.h"
#include "login_road.h"
#include "request_fields.h"
#include "stall_sale_items.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

// Two scripted exchanges with the other role. One set of methods builds the messages that open its
// stall or fill its sale packet; another takes a request's id and bytes and returns the replies to
// send, where an empty list means no reply. The answering methods are const yet keep the trade's
// state in members: bit masks of the goods already sold and a counter of filled inventory slots
// for the stall, and the user's own sale packet by place. StallSaleRequestFields stands apart and
// only turns requests into text, touching none of that state.
constexpr msg::Mpid kOther{{kOtherRole, 1}};
constexpr msg::Mpid kUser{{42, 1}};
constexpr uint8_t kInventory = 1;
constexpr uint8_t kGetMode = 0;

// Passes only when the decoder's return value equals the message's full length, so trailing bytes
// fail it just as a short message does. Callers read the record only after this succeeds.
template <typename Record>
bool whole(const Bytes& message, Record& record) {
  return decode(message.data(), static_cast<uint32_t>(message.size()), record) ==
         static_cast<int>(message.size());
}

// The item's slot is at first the place in the stall or packet; a purchase overwrites it with an
// inventory slot. The price is not part of the item and travels beside it.
zephrin::Item goodsItem(const ScriptGoods& goods) {
  zephrin::Item item;
  item.nID = goods.type.id;
  item.cSlot = goods.place;
  item.wCountOrEndure = goods.count;
  item.wCurrEndureMax = goods.type.maximum;
  return item;
}

// A sale entry: the item's compact record and its price.
Bytes saleEntry(const zephrin::Item& item, uint32_t price) {
  // The compact buffer is larger than a record may need, so only the length that encode returns is
  // copied out.
  zephrin::CompactItem compact{};
  const int32_t length = item.encode(compact, false);
  Bytes bytes(compact.begin(), compact.begin() + length);
  // The price follows the record as four bytes, lowest first: 300 (0x12C) becomes 2C 01 00 00.
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(price >> shift));
  return bytes;
}

// The place in the packet has no parameter of its own: it goes out inside the entry as the item's
// cSlot, so callers set that first. The source slot is the seller's inventory slot.
Bytes swapOf(const msg::Mpid& seller, uint8_t sourceSlot, const zephrin::Item& item,
             uint32_t price) {
  msg::SaleSwap swap;
  swap.seller = seller;
  swap.container = kInventory;
  swap.sourceSlot = sourceSlot;
  swap.entry = saleEntry(item, price);
  return encoded(swap);
}

std::string hexOf(const Bytes& bytes) { return hexText(bytes); }

// Gives a JSON array of [price,place,slot] triples, such as [[150,0,3],[900,2,4]], and [] for an
// empty list.
std::string goodsEntries(const std::vector<msg::StallGoodsEntry>& entries) {
  std::string text = "[";
  for (const msg::StallGoodsEntry& e : entries) {
    char one[48];
    // Text longer than the opening bracket means an entry came before, so a comma is due.
    std::snprintf(one, sizeof one, "%s[%u,%u,%u]", text.size() > 1 ? "," : "", e.price, e.place,
                  e.slot);
    text += one;
  }
  return text + "]";
}

}  // namespace

std::vector<Bytes> LoginRoadPeer::roleInViewNamed() const {
  std::vector<Bytes> messages;
  // With either option set the role is already brought in elsewhere, as the showcase does at its
  // first corner; only the detail is sent then.
  if (!config_.othersAppear && !config_.showcase) messages.push_back(otherAppear());
  messages.push_back(otherDetail(kOtherRoleName));
  return messages;
}

Bytes LoginRoadPeer::stallContents() const {
  msg::StallInfo info;
  info.vendor = kOther;
  info.stallByte = kStallScriptByte;
  const std::string ad = kStallScriptAd;
  info.ad.assign(ad.begin(), ad.end());
  info.adLength = static_cast<uint8_t>(info.ad.size());
  std::vector<msg::StallItemGoods> goods;
  for (size_t k = 0; k < std::size(kStallScriptGoods); ++k)
    if ((stallSold_ & 1u << k) == 0)
      goods.push_back({goodsItem(kStallScriptGoods[k]), kStallScriptGoods[k].price,
                       kStallScriptGoods[k].place});
  info.items = msg::stallItemBytes(goods);
  info.itemLength = static_cast<uint16_t>(info.items.size());
  return encoded(info);
}

std::vector<Bytes> LoginRoadPeer::stallGoodsMessages() const {
  std::vector<Bytes> messages = roleInViewNamed();
  const std::string title = kStallScriptTitle;
  messages.push_back(
      encoded(msg::StallStart{.player = kOther, .name = Bytes(title.begin(), title.end())}));
  messages.push_back(stallContents());
  return messages;
}

std::vector<Bytes> LoginRoadPeer::stallGoodsAnswers(uint16_t id, const Bytes& message) const {
  msg::StallBuyRequest buy;
  // whole must come first, since the later tests read the decoded fields. The last test keeps
  // stallBought_ inside kStallBoughtSlots.
  if (id != msg::kStallBuyRequest || !whole(message, buy) || buy.vendor != kOther ||
      buy.stallByte != kStallScriptByte || buy.kind != msg::kStallGoodsItem ||
      stallBought_ >= std::size(kStallBoughtSlots))
    return {};
  for (size_t k = 0; k < std::size(kStallScriptGoods); ++k) {
    const ScriptGoods& goods = kStallScriptGoods[k];
    if (goods.place != buy.place || (stallSold_ & 1u << k) != 0) continue;
    // Marking the goods sold makes a repeated request for the same place fall through to the empty
    // answer.
    stallSold_ |= 1u << k;
    zephrin::Item item = goodsItem(goods);
    // Slots are filled in order of purchase, whatever was bought: buying the helm first sets the
    // mask to 2 and puts the helm in slot 3, and the potions then go to slot 5.
    item.cSlot = kStallBoughtSlots[stallBought_++];
    zephrin::CompactItem compact{};
    const int32_t length = item.encode(compact, false);
    msg::ItemGet get;
    get.mode = kGetMode;
    get.record.assign(compact.begin(), compact.begin() + length);
    return {encoded(msg::StallSaleOut{.seller = kOther,
                                      .buyer = kUser,
                                      .first = msg::kStallGoodsItem,
                                      .second = goods.place,
                                      .itemId = goods.type.id}),
            encoded(get)};
  }
  return {};
}

std::vector<Bytes> LoginRoadPeer::saleScriptMessages() const {
  std::vector<Bytes> messages = roleInViewNamed();
  // One index runs over both the offers and their source slots, so the two arrays must stay the
  // same length and order: the sword is offered from slot 2, the old sword from slot 3.
  for (size_t k = 0; k < std::size(kSaleScriptOffers); ++k)
    messages.push_back(swapOf(kOther, kSaleScriptSourceSlots[k], goodsItem(kSaleScriptOffers[k]),
                              kSaleScriptOffers[k].price));
  return messages;
}

std::vector<Bytes> LoginRoadPeer::saleAnswers(uint16_t id, const Bytes& message) const {
  switch (id) {
    case msg::kSaleBuyRequest: {
      msg::SaleBuyRequest buy;
      if (!whole(message, buy) || buy.sellerId != kOtherRole) return {};
      zephrin::Item item;
      // The request carries the item as a raw image of the struct, unlike the compact records sent
      // out, so it is copied rather than decoded.
      std::memcpy(&item, buy.item, sizeof item);
      for (size_t k = 0; k < std::size(kSaleScriptOffers); ++k) {
        // The item's cSlot holds the packet place and alone picks the offer; an offer already
        // bought is skipped.
        if (kSaleScriptOffers[k].place != item.cSlot || (saleBought_ & 1u << k) != 0) continue;
        saleBought_ |= 1u << k;
        return {encoded(msg::SaleBuyAnswer{.sellerId = buy.sellerId, .slot = item.cSlot})};
      }
      return {};
    }
    case msg::kSalePutRequest: {
      // The place is checked against kSalePlaces before it indexes salePacket_. An nID of 0 marks
      // a free place, and a taken one is not overwritten.
      msg::SalePutRequest put;
      if (!whole(message, put) || put.container != kInventory || put.place >= msg::kSalePlaces ||
          salePacket_[put.place].item.nID != 0)
        return {};
      zephrin::Item item = SampleInventoryRecord(put.sourceSlot);
      if (item.nID == 0) return {};
      // The item changes from its inventory slot to its packet place before it is stored and sent;
      // the source slot is kept separately for the take-back.
      item.cSlot = put.place;
      salePacket_[put.place] = {item, put.price, put.sourceSlot};
      return {swapOf(kUser, put.sourceSlot, item, put.price)};
    }
    case msg::kSaleTakeBackRequest: {
      msg::SaleTakeBackRequest back;
      if (!whole(message, back) || back.place >= msg::kSalePlaces ||
          salePacket_[back.place].item.nID == 0)
        return {};
      // Copied by value because the next line clears the place, while the reply still needs the
      // item, price and source slot. It repeats the message that answered the put.
      const SalePlace place = salePacket_[back.place];
      salePacket_[back.place] = SalePlace{};
      return {swapOf(kUser, place.sourceSlot, place.item, place.price)};
    }
    case msg::kStallStartRequest: {
      msg::StallStartRequest start;
      if (!whole(message, start)) return {};
      return {encoded(msg::StallStart{.player = kUser, .name = start.title})};
    }
    case msg::kStallCancelRequest: {
      msg::StallCancelRequest cancel;
      if (!whole(message, cancel)) return {};
      return {encoded(msg::StallCancel{.player = kUser})};
    }
    default: return {};
  }
}

// Returns a fragment with a leading comma, to be appended inside a JSON object, or an empty string
// for other ids and for messages that are not whole.
std::string StallSaleRequestFields(uint16_t inner, const std::vector<uint8_t>& message) {
  char text[160];
  switch (inner) {
    case msg::kStallBuyRequest: {
      msg::StallBuyRequest r;
      if (!whole(message, r)) return {};
      std::snprintf(text, sizeof text,
                    ",\"fields\":{\"vendor\":[%u,%u],\"stallByte\":%u,\"kind\":%u,\"place\":%u}",
                    r.vendor.words[0], r.vendor.words[1], r.stallByte, r.kind, r.place);
      return text;
    }
    case msg::kStallLeaveRequest: {
      msg::StallLeaveRequest r;
      // The request has no fields to report, so an empty object still tells a whole message from a
      // malformed one.
      return whole(message, r) ? ",\"fields\":{}" : std::string();
    }
    case msg::kStallCancelRequest: {
      msg::StallCancelRequest r;
      return whole(message, r) ? ",\"fields\":{}" : std::string();
    }
    case msg::kStallStartRequest: {
      msg::StallStartRequest r;
      if (!whole(message, r)) return {};
      // Title and advertisement are written as hex, so their bytes cannot break the quoting. Their
      // length varies with the request, hence strings instead of the fixed buffer.
      return ",\"fields\":{\"title\":\"" + hexOf(r.title) + "\",\"ad\":\"" + hexOf(r.ad) +
             "\",\"items\":" + goodsEntries(r.items) + ",\"pets\":" + goodsEntries(r.pets) + "}";
    }
    case msg::kStallAdRenewRequest: {
      msg::StallAdRenewRequest r;
      if (!whole(message, r)) return {};
      return ",\"fields\":{\"ad\":\"" + hexOf(r.ad) + "\"}";
    }
    case msg::kSaleBuyRequest: {
      msg::SaleBuyRequest r;
      if (!whole(message, r)) return {};
      zephrin::Item item;
      std::memcpy(&item, r.item, sizeof item);
      std::snprintf(text, sizeof text,
                    ",\"fields\":{\"seller\":%u,\"item\":%u,\"slot\":%u,\"count\":%u,"
                    "\"price\":%u}",
                    r.sellerId, static_cast<uint32_t>(item.nID), item.cSlot,
                    static_cast<uint32_t>(item.wCountOrEndure), r.price);
      return text;
    }
    case msg::kSalePutRequest: {
      msg::SalePutRequest r;
      if (!whole(message, r)) return {};
      std::snprintf(text, sizeof text,
                    ",\"fields\":{\"price\":%u,\"container\":%u,\"slot\":%u,\"place\":%u}", r.price,
                    r.container, r.sourceSlot, r.place);
      return text;
    }
    case msg::kSaleTakeBackRequest: {
      msg::SaleTakeBackRequest r;
      if (!whole(message, r)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"place\":%u}", r.place);
      return text;
    }
    default: return {};
  }
}

}  // namespace orvix::testpeer
