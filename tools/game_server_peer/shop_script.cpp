// The stand-in's Shop world script (shop_answers.h) and the fields of the
// shop's requests.
#include <algorithm>
#include <cstdio>

#include "client/game/messages/inventory_messages.h"
#include "client/game/messages/npc_messages.h"
#include "encoded_message.h"
#include "inventory_items.h"
#include "shop_answers.h"
#include "shop_goods.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

constexpr msg::Mpid kUser{{42, 1}};
constexpr uint8_t kSoldReason = 9;
constexpr uint8_t kGetMode = 0;
constexpr uint32_t kStackableBit = 0x1000;

// The stand-in's item types the shop deals in, by id.
const InventoryItemType* typeOf(uint32_t itemId) {
  static constexpr InventoryItemType kTypes[] = {kSwordType, kHelmType,     kPotionType,
                                                 kTimedType, kOldSwordType, kHatType,
                                                 kBugleType, kFishType,     kBasketType};
  for (const InventoryItemType& type : kTypes)
    if (type.id == itemId) return &type;
  return nullptr;
}

bool stackable(uint32_t itemId) {
  const InventoryItemType* type = typeOf(itemId);
  return type != nullptr && (type->typeWord & kStackableBit) != 0;
}

// What one or a stack of the record sells for.
int64_t saleValue(const zephrin::Item& record) {
  const ShopPrice* price = ShopPriceOf(record.nID);
  if (price == nullptr) return 0;
  return stackable(record.nID) ? int64_t{price->soldToShop} * record.wCountOrEndure
                               : price->soldToShop;
}

std::array<uint8_t, msg::NpcGoodsList::kGoodsBytes> goodsRecord(const ShopEntry& entry) {
  std::array<uint8_t, msg::NpcGoodsList::kGoodsBytes> record{};
  const ShopPrice* price = ShopPriceOf(entry.itemId);
  const uint32_t gold = price != nullptr ? price->price : 0;
  for (int i = 0; i < 4; ++i) record[i] = static_cast<uint8_t>(entry.itemId >> (8 * i));
  record[9] = 2;  // the first price place: money
  for (int i = 0; i < 4; ++i) record[10 + i] = static_cast<uint8_t>(gold >> (8 * i));
  return record;
}

}  // namespace

ShopAnswers::ShopAnswers() {
  for (const msg::Bytes& message : SampleInventoryMessages(true)) {
    uint16_t id = 0;
    msg::messageId(message.data(), static_cast<uint32_t>(message.size()), id);
    msg::ItemEquipList worn;
    msg::ItemInventory carried;
    msg::ItemGold gold;
    if (id == msg::kItemEquipList && decoded(message, worn)) {
      for (const zephrin::Item& item : worn.items())
        if (item.cSlot < equipment_.size()) equipment_[item.cSlot] = item;
    } else if (id == msg::kItemInventory && decoded(message, carried)) {
      for (const zephrin::Item& item : carried.items())
        if (item.cSlot < inventory_.size()) inventory_[item.cSlot] = item;
    } else if (id == msg::kItemGold && decoded(message, gold)) {
      money_ = gold.money;
    }
  }
}

std::vector<msg::Bytes> ShopAnswers::opening() const {
  return {encoded(msg::NpcGoodsListNormal{.npc = msg::kVirtualNpc,
                                          .openMode = kShopOpenWithRepair,
                                          .shopFlag = kShopRepairRate,
                                          .discount = 0.0f,
                                          .goodsCount = kShopListCount,
                                          .listId = kShopListId})};
}

std::vector<msg::Bytes> ShopAnswers::answer(uint16_t id, const msg::Bytes& message) {
  switch (id) {
    case msg::kNpcGoodsPage: return page(message);
    case msg::kShopBuyRequest: return buy(message);
    case msg::kShopSellRequest: return sell(message);
    case msg::kShopRestoreRequest: return buyBack(message);
    case msg::kItemFixRequest: return fixItem(message);
    case msg::kEquipFixRequest: return fixEquip(message);
    default: return {};
  }
}

// The goods from the first index asked, at most the count asked and the
// list's end, with the stock of the limited ones among them.
std::vector<msg::Bytes> ShopAnswers::page(const msg::Bytes& message) const {
  msg::NpcGoodsPage request;
  if (!decoded(message, request) || request.listId != kShopListId ||
      request.first >= kShopListCount)
    return {};
  msg::NpcGoodsList list;
  list.listId = kShopListId;
  list.first = request.first;
  const int end = std::min<int>(request.first + request.count, kShopListCount);
  for (int index = request.first; index < end; ++index) {
    list.goods.push_back(goodsRecord(kShopGoods[index]));
    if (kShopGoods[index].stock >= 0)
      list.stock.push_back({.index = static_cast<uint8_t>(index),
                            .value = static_cast<uint16_t>(kShopGoods[index].stock)});
  }
  return {encoded(list)};
}

msg::Bytes ShopAnswers::give(const zephrin::Item& record) {
  inventory_[record.cSlot] = record;
  zephrin::CompactItem out{};
  const int32_t length = record.encode(out, false);
  msg::ItemGet get;
  get.mode = kGetMode;
  get.record.assign(out.begin(), out.begin() + length);
  return encoded(get);
}

std::vector<msg::Bytes> ShopAnswers::buy(const msg::Bytes& message) {
  msg::ShopBuyRequest request;
  if (!decoded(message, request) || request.goodsIndex >= kShopListCount ||
      request.slot >= inventory_.size() || request.count == 0)
    return {};
  const ShopEntry& goods = kShopGoods[request.goodsIndex];
  const InventoryItemType* type = typeOf(goods.itemId);
  const ShopPrice* price = ShopPriceOf(goods.itemId);
  const zephrin::Item& held = inventory_[request.slot];
  if (type == nullptr || price == nullptr || (held.nID != 0 && held.nID != goods.itemId)) return {};
  zephrin::Item record = held;
  record.nID = goods.itemId;
  record.cSlot = request.slot;
  record.wCountOrEndure = stackable(goods.itemId)
                              ? static_cast<uint16_t>(held.wCountOrEndure + request.count)
                              : type->maximum;
  record.wCurrEndureMax = type->maximum;
  money_ -= static_cast<int32_t>(price->price * request.count);
  return {give(record), encoded(msg::ItemGold{.money = money_})};
}

std::vector<msg::Bytes> ShopAnswers::sell(const msg::Bytes& message) {
  msg::ShopSellRequest request;
  if (!decoded(message, request) || request.slot >= inventory_.size()) return {};
  zephrin::Item& record = inventory_[request.slot];
  if (record.nID == 0) return {};
  money_ += static_cast<int32_t>(saleValue(record));
  lastSold_ = record;
  record = zephrin::Item{};
  return {encoded(msg::ItemCount{.reason = kSoldReason, .slot = request.slot, .count = 0}),
          encoded(msg::ItemGold{.money = money_})};
}

std::vector<msg::Bytes> ShopAnswers::buyBack(const msg::Bytes& message) {
  msg::ShopRestoreRequest request;
  if (!decoded(message, request) || request.slot >= inventory_.size() || lastSold_.nID == 0 ||
      inventory_[request.slot].nID != 0)
    return {};
  zephrin::Item record = lastSold_;
  record.cSlot = request.slot;
  lastSold_ = zephrin::Item{};
  return {give(record)};
}

std::vector<msg::Bytes> ShopAnswers::fixItem(const msg::Bytes& message) {
  msg::ItemFixRequest request;
  if (!decoded(message, request) || request.slot >= inventory_.size()) return {};
  zephrin::Item& record = inventory_[request.slot];
  if (record.nID == 0) return {};
  record.wCountOrEndure = record.wCurrEndureMax;
  return {encoded(msg::ItemFix{
      .slot = request.slot, .endurance = record.wCountOrEndure, .maximum = record.wCurrEndureMax})};
}

std::vector<msg::Bytes> ShopAnswers::fixEquip(const msg::Bytes& message) {
  msg::EquipFixRequest request;
  if (!decoded(message, request) || request.index >= equipment_.size()) return {};
  zephrin::Item& record = equipment_[request.index];
  if (record.nID == 0) return {};
  record.wCountOrEndure = record.wCurrEndureMax;
  return {encoded(msg::EquipFix{.index = request.index,
                                .endurance = record.wCountOrEndure,
                                .maximum = record.wCurrEndureMax,
                                .player = kUser})};
}

std::string ShopRequestFields(uint16_t inner, const std::vector<uint8_t>& message) {
  char text[112];
  switch (inner) {
    case msg::kNpcGoodsPage: {
      msg::NpcGoodsPage page;
      if (!decoded(message, page)) return {};
      std::snprintf(text, sizeof text,
                    ",\"fields\":{\"list\":%u,\"first\":%u,\"count\":%u,\"flag\":%u}", page.listId,
                    page.first, page.count, page.flag);
      return text;
    }
    case msg::kShopBuyRequest: {
      msg::ShopBuyRequest buy;
      if (!decoded(message, buy)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"goods\":%u,\"slot\":%u,\"count\":%u}",
                    buy.goodsIndex, buy.slot, buy.count);
      return text;
    }
    case msg::kShopSellRequest: {
      msg::ShopSellRequest sell;
      if (!decoded(message, sell)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"slot\":%u,\"count\":%u}", sell.slot,
                    sell.count);
      return text;
    }
    case msg::kShopRestoreRequest: {
      msg::ShopRestoreRequest restore;
      if (!decoded(message, restore)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"slot\":%u}", restore.slot);
      return text;
    }
    case msg::kItemFixRequest: {
      msg::ItemFixRequest fix;
      if (!decoded(message, fix)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"slot\":%u}", fix.slot);
      return text;
    }
    case msg::kEquipFixRequest: {
      msg::EquipFixRequest fix;
      if (!decoded(message, fix)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"index\":%u}", fix.index);
      return text;
    }
    default: return {};
  }
}

}  // namespace orvix::testpeer
